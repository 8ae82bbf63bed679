# hack_test_lib.sh - sourced by the hack's test scripts: a scratch tree with the installed
# layout, the hack started and stopped with its times measured, pixels read from the X screen.
# Every script runs on a display of its own (tools/x11-run) and fails on the first broken
# expectation (hk_fail).

# Mesa's software rasterizer starts a thread per core in every hack; two each keep tests that
# run side by side (and several hacks in one test) from taking the whole machine.
export LP_NUM_THREADS=2

hk_fail() {
  echo "FAIL: $*" >&2
  exit 1
}
hk_ok() { echo "ok: $*"; }

# A work folder that the nobody user can read too (the daemon's hacks run as nobody).
hk_work() {
  hk_dir=$(mktemp -d "${TMPDIR:-/tmp}/sv-hack.XXXXXX")
  chmod 0755 "$hk_dir"
  trap hk_cleanup EXIT
}
hk_pids=()
hk_cleanup() {
  local p
  for p in "${hk_pids[@]}"; do
    { kill -KILL "$p" && wait "$p"; } 2>/dev/null || true
  done
  rm -rf "$hk_dir"
}

# Where the package puts the hack, below the root it is installed into.
hk_hack_path=usr/libexec/xscreensaver/starvane

# hk_tree <root> <hack> <scene module>: the installed layout with the given hack and scene module
# (the data folder empty: the recording scene reads nothing); $hack is the installed hack.
hk_tree() {
  local root=$1
  mkdir -p "$root/${hk_hack_path%/*}" "$root/usr/lib/x86_64-linux-gnu/starvane" \
    "$root/usr/share/starvane/data"
  cp "$2" "$root/$hk_hack_path"
  cp "$3" "$root/usr/lib/x86_64-linux-gnu/starvane/SVan.so"
  chmod -R a+rX "$root"
  hack=$root/$hk_hack_path
}

# hk_wait <seconds> <command...>: true as soon as the command succeeds, false after the time.
hk_wait() {
  local until=$(($(date +%s%N) + ${1%.*} * 1000000000))
  shift
  while ! "$@" 2>/dev/null; do
    [ "$(date +%s%N)" -lt "$until" ] || return 1
    sleep 0.05
  done
}
hk_has() { grep -q -- "$2" "$1"; }  # hk_has <file> <pattern>
hk_alive() { kill -0 "$1" 2>/dev/null; }
# hk_exec_wait <pid> <program>: until the process runs the program (its exec done). A signal for
# the program must not come earlier: the shell's forked child still has the shell's handlers.
hk_exec_wait() {
  until [[ /proc/$1/exe -ef $2 ]]; do
    hk_alive "$1" || hk_fail "$2 ended before it started"
  done
}
hk_gone() { ! kill -0 "$1" 2>/dev/null; }

# The hacks under test run ahead of the machine's other work ($hk_nice, when the tests may raise
# a priority): the times measured are then the hack's own, not those of a machine shared with
# builds and other tests, as a screen saver's machine is idle.
hk_nice=()
[ "$(id -u)" = 0 ] && hk_nice=(nice -n -10)

# hk_start <out prefix> <command...>: starts the hack in the background (hk_pid), its output in
# <prefix>.out / <prefix>.err. Started with job control on: SIGINT keeps its default action from
# the fork on, as for a terminal's foreground program (without job control a shell starts
# background commands with SIGINT ignored).
hk_start() {
  local prefix=$1
  shift
  set -m
  "${hk_nice[@]}" "$@" >"$prefix.out" 2>"$prefix.err" &
  hk_pid=$!
  set +m
  hk_pids+=("$hk_pid")
}

# hk_stop <pid> <signal>: sends the signal and waits for the end; sets hk_status (exit status)
# and hk_ms (milliseconds from the signal to the end, as wait saw it: no polling in between). A
# hack that does not end is caught by the test's own time limit (tools/x11-run, ctest).
hk_stop() {
  local t0=${EPOCHREALTIME/./}
  kill "-$2" "$1"
  hk_end "$1" "$t0"
}
# hk_end <pid> <t0>: waits for the end of a hack that was told to end at t0 (${EPOCHREALTIME/./});
# sets hk_status and hk_ms.
hk_end() {
  hk_status=0
  wait "$1" || hk_status=$?
  hk_ms=$(((${EPOCHREALTIME/./} - $2) / 1000))
}

# hk_pixel <window> <x> <y>: "r,g,b" (8 bits each) of one pixel of a window on the X screen.
hk_pixel() {
  import -display "$DISPLAY" -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null |
    sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p'
}
# hk_colours <window>: how many distinct colours its picture has (a drawn scene has thousands).
hk_colours() {
  import -display "$DISPLAY" -window "$1" -depth 8 -format %k info:- 2>/dev/null
}

# The recording scene's colour (recording_scene_x11.cpp).
hk_scene_colour=51,153,230
hk_is_scene_colour() { [ "$(hk_pixel "$@")" = "$hk_scene_colour" ]; }

# hk_window <helper> <name> <width> <height> <x> <y> [<depth>]: a window the test makes
# (hack_test_window), as the settings program makes its preview. Sets hk_win (its id);
# hk_destroy_window <name> destroys it.
hk_window() {
  local helper=$1 name=$2 fd
  mkfifo "$hk_dir/$name.in"
  "$helper" "$3" "$4" "$5" "$6" ${7:+"$7"} <"$hk_dir/$name.in" >"$hk_dir/$name.id" &
  hk_pids+=("$!")
  exec {fd}>"$hk_dir/$name.in"
  eval "hk_window_fd_$name=$fd"
  hk_wait 10 test -s "$hk_dir/$name.id" || hk_fail "the test window $name did not appear"
  hk_win=$(cat "$hk_dir/$name.id")
}
hk_destroy_window() {
  local fd_var=hk_window_fd_$1
  echo destroy >&"${!fd_var}"
}
