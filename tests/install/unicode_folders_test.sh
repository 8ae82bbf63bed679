#!/usr/bin/env bash
# Install folders in Latin-2, Cyrillic, Greek and East Asian letters, each on a Western (1252)
# system and on a system of the letters' own code page: installed by the real installer and by
# hand (the folder copied, the key set with reg), then every run mode of the installed saver:
# /s (its log's "LOG PATH" line as the code page can show the folder, no red line), /p in a pane,
# /c (the dialog without a warning), /a and no switch, the Start-menu link and the uninstaller.
#   unicode_folders_test.sh <setup.exe> <work folder>
# Runs on a desktop slot of the harness; the product key is put back as it was.
set -uo pipefail
# shellcheck source=tools/windows-path.sh
. "$(dirname "$0")/../../tools/windows-path.sh"
: "${SV_SOURCE_DIR:?}" "${SV_TEST_BIN_DIR:?}" "${SV_DIST_DIR:?}" "${SV_WINE_DIR:?}"
. "$SV_WINE_DIR/env.sh"
setup=$1 work=$2

failures=0
case_name=""
fail() { echo "FAIL [$case_name] $*"; failures=$((failures + 1)); }

# Wine takes the system's code pages from the locale, and the Linux side must be able to load
# that locale for file names and command lines to stay UTF-8: the locales are built into the work
# folder (glibc reads them through LOCPATH).
mkdir -p "$work/locales"
for l in en_US hu_HU ru_RU el_GR ja_JP; do
  [ -d "$work/locales/$l.UTF-8" ] || localedef -i "$l" -f UTF-8 "$work/locales/$l.UTF-8" 2>/dev/null ||
    [ -d "$work/locales/$l.UTF-8" ] || { echo "FAIL: cannot build the locale $l.UTF-8"; exit 1; }
done
export LOCPATH=$work/locales
locale=en_US.UTF-8
# No WINEPATH: the saver must find every library in its install folder.
w() { LANG=$locale LC_ALL=$locale timeout --kill-after=5 150 wine "$@" 2>/dev/null | tr -d '\r'; }
probe=$(sv_windows_path "$SV_TEST_BIN_DIR/saver_probe.exe")
setup_win=$(sv_windows_path "$setup")

drive=$WINEPREFIX/drive_c
product='HKCU\Software\Korvath\Starvane Nimbus'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Starvane'
saved="$work/product.reg"
rm -f "$saved"
w reg export "$product" "$(sv_windows_path "$saved")" /y >/dev/null
restore() {
  w reg delete "$product" /f >/dev/null
  w reg delete "$uninstall_key" /f >/dev/null
  [ -s "$saved" ] && w reg import "$(sv_windows_path "$saved")" >/dev/null
}
trap restore EXIT
user=$(w cmd /c 'echo %USERNAME%')
menu="$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Starvane"

# The Linux path of a C: path.
unix_path() { local p=${1#C:\\}; echo "$drive/${p//\\//}"; }

# The log's path line holds the folder in the system's ANSI code page, '?' for what it lacks.
expect_log() {  # <folder> <code page>
  local log
  log="$(unix_path "$1")/log.htm"
  python3 - "$log" "$1" "$2" <<'PY' || fail "log: see above"
import sys
log, folder, cp = sys.argv[1], sys.argv[2], sys.argv[3]
data = open(log, "rb").read()
want = ("LOG PATH: " + folder + "\\log.htm<br />\r\n").encode("cp" + cp, errors="replace")
if want not in data:
    line = next((l for l in data.split(b"\r\n") if l.startswith(b"LOG PATH")), b"none")
    print("want %r got %r" % (want, line))
    sys.exit(1)
if b'color="RED"' in data or b"Reset timer" not in data:
    print("start-up not complete or failed:", data.decode("latin-1"))
    sys.exit(1)
PY
}

run_modes() {  # <folder> <code page> <dialog caption>
  local scr="$1\\Starvane.scr" out
  out=$(w "$probe" "$scr" saver)
  grep -Fxq "log=ready" <<<"$out" && grep -Fxq "exit=0" <<<"$out" || fail "/s: ${out//$'\n'/ | }"
  expect_log "$1" "$2"
  out=$(w "$probe" "$scr" preview)
  grep -Fxq "preview=child" <<<"$out" && grep -Fxq "exit=0" <<<"$out" || fail "/p: ${out//$'\n'/ | }"
  out=$(w "$probe" "$scr" settings)
  grep -Fxq "caption=$3" <<<"$out" && grep -Fxq "exit=0" <<<"$out" || fail "/c: ${out//$'\n'/ | }"
  # Password mode and no switch show nothing: they end with 0 once the module is bound.
  for args in /a ""; do
    out=$(w "$probe" "$scr" run "$args")
    [ "$out" = "exit=0" ] || fail "'$args': ${out//$'\n'/ | }"
  done
}

same_files() {  # <unix folder>: exactly the build's install folder (and the uninstaller)
  diff -r -x uninstall.exe -x log.htm "$SV_DIST_DIR" "$1" >/dev/null || fail "files differ from the build's"
}

english='Starvane Settings Dialog'
#        name      own locale   code page  folder                                       caption there
cases=(
  "latin2|hu_HU.UTF-8|1250|C:\\users\\Őrs Kovács\\Starvane|$english"
  "cyrillic|ru_RU.UTF-8|1251|C:\\users\\Юрий\\Заставка|Настройки Starvane"
  "greek|el_GR.UTF-8|1253|C:\\users\\Γιώργος\\Προφύλαξη οθόνης|$english"
  "cjk|ja_JP.UTF-8|932|C:\\users\\山田太郎\\スクリーンセーバー|$english"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name own own_cp folder own_caption <<<"$entry"
  for system in western own; do
    if [ "$system" = western ]; then
      locale=en_US.UTF-8 cp=1252 caption=$english
    else
      locale=$own cp=$own_cp caption=$own_caption
    fi
    unix=$(unix_path "$folder")
    parent=$(dirname "$unix")

    case_name="$name folder on a $cp system, installer"
    echo "== $case_name"
    rm -rf "$parent"
    out=$(w "$probe" "$setup_win" run "/S /NOACTIVE /D=$folder")
    [ "$out" = "exit=0" ] || fail "setup: $out"
    same_files "$unix"
    link=$(w "$(sv_windows_path "$SV_TEST_BIN_DIR/sv_link_info.exe")" \
      "$(sv_windows_path "$menu/Starvane settings.lnk")")
    # The target in the system's code page, or its short form where that lacks letters.
    target=$(head -1 <<<"$link")
    long=$(w "$probe" "$target" long)
    [ "$long" = "long=$folder\\Starvane.scr" ] && [ "$(tail -1 <<<"$link")" = "/c" ] ||
      fail "Start-menu link: ${link//$'\n'/ | } ($long)"
    [ "$system" = own ] && [ "$target" != "$folder\\Starvane.scr" ] && fail "short target on its own code page: $target"
    run_modes "$folder" "$cp" "$caption"
    out=$(w "$probe" "$folder\\uninstall.exe" run "/S")
    [ "$out" = "exit=0" ] || fail "uninstaller: $out"
    for _ in $(seq 100); do [ -e "$unix" ] || break; sleep 0.2; done
    [ ! -e "$unix" ] || fail "folder left after the uninstall: $(cd "$unix" && find . | head -5)"

    case_name="$name folder on a $cp system, by hand"
    echo "== $case_name"
    rm -rf "$parent"
    mkdir -p "$unix"
    cp -r "$SV_DIST_DIR/." "$unix/"
    w reg add "$product" /ve /d "$folder" /f >/dev/null
    run_modes "$folder" "$cp" "$caption"
    rm -rf "$parent"
  done
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all install-folder cases passed"
