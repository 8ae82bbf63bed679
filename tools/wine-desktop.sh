# Which desktop of the Wine harness this process uses (sourced by tools/wine-env, tools/wine-run).
# ctest hands a test that asked for a desktop its slot in CTEST_RESOURCE_GROUP_0_DESKTOP
# ("id:<k>,slots:1"); desktop 0 is the harness folder itself, desktop k its sub folder desktop<k>.
# Once a harness's env.sh is loaded (SV_DESKTOP_RESOLVED), SV_WINE_DIR already names the desktop.
sv_desktop_dir() {
  local root=${SV_WINE_DIR:-$top/build/wine} id
  if [ -z "${SV_DESKTOP_RESOLVED:-}" ] && [ -n "${CTEST_RESOURCE_GROUP_0_DESKTOP:-}" ]; then
    id=${CTEST_RESOURCE_GROUP_0_DESKTOP#id:}
    id=${id%%,*}
    case $id in
      '' | *[!0-9]*) echo "wine-desktop: bad desktop slot '$CTEST_RESOURCE_GROUP_0_DESKTOP'" >&2; return 1 ;;
    esac
    [ "$id" = 0 ] || root=$root/desktop$id
  fi
  echo "$root"
}
