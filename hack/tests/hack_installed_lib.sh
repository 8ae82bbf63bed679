# hack_installed_lib.sh - sourced after hack_test_lib.sh and hack_scene_lib.sh by the tests that
# need the package where dpkg installs it: the programs that find the hack by its installed path or
# name (mate-screensaver through the .desktop entry's Exec and TryExec, the xscreensaver daemon
# through its hack folder). Such a test runs in a mount namespace of its own, in which the
# package's files, extracted into a scratch root, lie over the system's /usr as a read-only
# overlay: inside, the package is installed; outside, the machine's /usr is never written.

# hi_enter "$0" "$@": the script again, inside a namespace of its own (the first thing it does).
hi_enter() {
  [ -n "${SV_INSTALLED_NAMESPACE:-}" ] && return
  exec unshare --mount --propagation private env SV_INSTALLED_NAMESPACE=1 bash "$@"
}

# Commands run when the test ends, before its processes are killed (hi_at_exit+=("command")).
hi_at_exit=()
hi_cleanup() {
  local c
  for c in "${hi_at_exit[@]}"; do eval "$c" || true; done
  umount -l /usr 2>/dev/null || true
  hk_cleanup
}

# hi_install <deb>: the package's files in /usr (scratch root $root); $hack is the installed hack.
hi_install() {
  [ -n "${SV_INSTALLED_NAMESPACE:-}" ] || hk_fail "hi_install outside the namespace of hi_enter"
  root=$hk_dir/root
  hs_install "$1" "$root"
  mount -t overlay starvane-package -o "lowerdir=$root/usr:/usr" /usr ||
    hk_fail "cannot lay the package over /usr (a mount namespace and overlayfs need root)"
  trap hi_cleanup EXIT
  hack=/$hk_hack_path
  [ -x "$hack" ] || hk_fail "no $hack after the package's files were laid over /usr"
}

# hi_nobody_env <home> <runtime folder>: hi_as_nobody runs commands as nobody with this HOME (and
# its .config), this runtime folder and the display, in an environment of nothing else.
hi_nobody_env() {
  mkdir -p "$1" "$2"
  chown -R nobody "$1" "$2"
  chmod 0700 "$2"
  hi_vars=(DISPLAY="${DISPLAY:-}" HOME="$1" XDG_CONFIG_HOME="$1/.config" XDG_RUNTIME_DIR="$2"
    PATH=/usr/bin:/bin PULSE_SERVER="unix:$hk_dir/no-server")
}
hi_as_nobody() {
  "${hk_nice[@]}" setpriv --reuid=nobody --regid=nogroup --clear-groups env -i "${hi_vars[@]}" "$@"
}
# hi_start_nobody <output file> <command...>: the same in the background; hi_pid is the command's
# own process (setpriv and env exec it), which the test's end kills.
hi_start_nobody() {
  local out=$1
  shift
  "${hk_nice[@]}" setpriv --reuid=nobody --regid=nogroup --clear-groups env -i "${hi_vars[@]}" "$@" \
    >"$out" 2>&1 &
  hi_pid=$!
  hk_pids+=("$hi_pid")
}
