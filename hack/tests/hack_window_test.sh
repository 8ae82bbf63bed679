#!/usr/bin/env bash
# The window the hack draws on, with the recording scene: a window of its own (and full screen),
# the root window, a given window (--window-id, the settings program's preview), the daemon's
# window (XSCREENSAVER_WINDOW); the --fps read-out; and the end when the window is destroyed.
#   hack_window_test.sh <hack> <recording scene .so> <hack_test_window>
set -euo pipefail
. "$(dirname "$0")/hack_test_lib.sh"
hack_bin=$1 scene_so=$2 test_window=$3
hk_work
hk_tree "$hk_dir/root" "$hack_bin" "$scene_so"
export SV_TEST_SCENE_LOG=$hk_dir/calls.log XDG_RUNTIME_DIR=$hk_dir
# GL drivers that the scene loads leave allocations behind at exit that no frame names.
export ASAN_OPTIONS=detect_leaks=0
screen=$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*x[0-9]*\) pixels.*/\1/p')

# run_case <name> <expected window: own|root|ID> <expected size> <command...>: starts the hack,
# waits for its first frame, checks the window it drew on and its picture, then stops it.
run_case() {
  local name=$1 want=$2 size=$3 line win
  shift 3
  : >"$SV_TEST_SCENE_LOG"
  hk_start "$hk_dir/$name" "$@"
  hk_wait 20 hk_has "$SV_TEST_SCENE_LOG" "PluginExecute first" ||
    hk_fail "$name: no frame; $(cat "$hk_dir/$name.err")"
  line=$(grep PluginInit "$SV_TEST_SCENE_LOG" | head -1)
  win=$(sed -n 's/.*window=\(0x[0-9a-f]*\).*/\1/p' <<<"$line")
  case $want in
    own) grep -q '"Starvane"' <<<"$(xwininfo -id "$win")" || hk_fail "$name: $win is not the hack's own window" ;;
    root) [ "$win" = "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" ] ||
      hk_fail "$name: drew on $win, not the root window" ;;
    *) [ "$win" = "$want" ] || hk_fail "$name: drew on $win, not $want" ;;
  esac
  grep -q "size=$size " <<<"$line" || hk_fail "$name: $line (size $size expected)"
  hk_wait 5 hk_is_scene_colour "$win" 10 100 || hk_fail "$name: window $win shows $(hk_pixel "$win" 10 100)"
  hk_stop "$hk_pid" TERM
  [ "$hk_status" = 0 ] || hk_fail "$name: exit status $hk_status after SIGTERM"
  hk_has "$SV_TEST_SCENE_LOG" "PluginDestroy" || hk_fail "$name: no PluginDestroy"
  hk_ok "$name: window $win, $size, drawn, ended in $hk_ms ms"
}

run_case own own 1024x768 "$hack"
run_case own-by-name own 1024x768 "$hack" --window
run_case fullscreen own "$screen" "$hack" --fullscreen
run_case root root "$screen" "$hack" --root

hk_window "$test_window" preview 320 200 40 60
preview=$hk_win
run_case window-id "$preview" 320x200 "$hack" --window-id "$preview"
# The settings program's preview command: the list's entry with --window-id appended.
run_case preview-command "$preview" 320x200 "$hack" --root --window-id "$preview"
run_case preview-command-daemon "$preview" 320x200 env XSCREENSAVER_WINDOW=0x7fffff0 "$hack" --root --window-id "$preview"
run_case daemon-window "$preview" 320x200 env XSCREENSAVER_WINDOW="$preview" "$hack" --root
run_case daemon-window-no-root "$preview" 320x200 env XSCREENSAVER_WINDOW="$preview" "$hack"

# The --fps read-out: white text on a black plate in the top-left corner, over the frames (a
# frame a second, so that the read-out stays on the screen between frames for the screenshot).
: >"$SV_TEST_SCENE_LOG"
hk_start "$hk_dir/fps" "$hack" --window-id "$preview" --fps --delay 1000000
hk_wait 20 hk_has "$SV_TEST_SCENE_LOG" "PluginExecute first" || hk_fail "fps: no frame"
plate_has_text() {
  grep -q '(255,255,255)' <<<"$(import -display "$DISPLAY" -window "$preview" -crop 60x16+6+5 -depth 8 txt:-)"
}
hk_wait 10 plate_has_text || hk_fail "--fps: no read-out in the top-left corner"
[ "$(hk_pixel "$preview" 5 22)" = 0,0,0 ] || hk_fail "--fps: no plate under the read-out"
hk_is_scene_colour "$preview" 200 150 || hk_fail "--fps: the frame around the read-out is not drawn"
hk_stop "$hk_pid" TERM
hk_ok "fps: the read-out is drawn over the frames"

# The window destroyed under the hack: it ends through the scene's destroy path.
: >"$SV_TEST_SCENE_LOG"
hk_start "$hk_dir/destroyed" "$hack" --window-id "$preview"
hk_wait 20 hk_has "$SV_TEST_SCENE_LOG" "PluginExecute first" || hk_fail "destroyed: no frame"
t0=${EPOCHREALTIME/./}
hk_destroy_window preview
hk_end "$hk_pid" "$t0"
[ "$hk_status" = 0 ] || hk_fail "destroyed: exit status $hk_status; $(cat "$hk_dir/destroyed.err")"
hk_has "$SV_TEST_SCENE_LOG" "PluginDestroy" || hk_fail "destroyed: no PluginDestroy"
[ "$hk_ms" -le 500 ] || hk_fail "destroyed: ended $hk_ms ms after its window (at most 500)"
hk_ok "window destroyed: ended in $hk_ms ms through PluginDestroy"

# A window id that names no window: a message, no scene started.
status=0
"$hack" --window-id 0x7fffff0 >/dev/null 2>"$hk_dir/nowin.err" || status=$?
[ "$status" = 1 ] || hk_fail "no such window: exit status $status"
grep -q "no window 0x7fffff0" "$hk_dir/nowin.err" || hk_fail "no such window: $(cat "$hk_dir/nowin.err")"
hk_ok "a window that does not exist is refused"

# Pacing: by default the scene keeps the display's pace (iSync 1; this scene keeps 60 Hz) and
# the hack adds no wait; --delay: the scene draws at once (iSync 0) and the hack waits that long
# between frames. (Upper bounds of the rate the scene saw: a busy machine may draw fewer frames,
# never more.)
pace_case() {
  local name=$1 sync=$2 most=$3 rate
  shift 3
  : >"$SV_TEST_SCENE_LOG"
  hk_start "$hk_dir/pace" "$hack" --root "$@"
  hk_wait 20 hk_has "$SV_TEST_SCENE_LOG" "PluginExecute first" || hk_fail "$name: no frame"
  sleep 2
  hk_stop "$hk_pid" TERM
  hk_has "$SV_TEST_SCENE_LOG" "iSync=$sync" || hk_fail "$name: $(grep PluginSetSettings "$SV_TEST_SCENE_LOG") (iSync=$sync expected)"
  rate=$(sed -n 's/.*PluginDestroy frames=[0-9]* rate=\([0-9.]*\).*/\1/p' "$SV_TEST_SCENE_LOG")
  awk -v r="$rate" -v m="$most" 'BEGIN { exit !(r > 0 && r <= m) }' ||
    hk_fail "$name: $rate frames a second (at most $most)"
  hk_ok "$name: $rate frames a second"
}
pace_case "default pace" 1 61
pace_case "--delay 200000" 0 5.01 --delay 200000
