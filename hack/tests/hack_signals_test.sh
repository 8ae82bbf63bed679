#!/usr/bin/env bash
# The hack's ends and refusals, with the recording scene: SIGTERM and SIGINT at start-up, while
# the scene loads and while it draws each end it cleanly (the scene's destroy path when it
# started, exit status 0, within half a second of the signal; while it loads through the scene's
# stop check, which ends the start-up early); bad
# options exit 2 with a message and the usage; --help prints the usage; a missing scene module
# is a message and exit 1.
#   hack_signals_test.sh <hack> <recording scene .so>
set -euo pipefail
. "$(dirname "$0")/hack_test_lib.sh"
hack_bin=$1 scene_so=$2
hk_work
hk_tree "$hk_dir/root" "$hack_bin" "$scene_so"
export SV_TEST_SCENE_LOG=$hk_dir/calls.log XDG_RUNTIME_DIR=$hk_dir
export ASAN_OPTIONS=detect_leaks=0

# A clean end: status 0; when the scene was started, PluginDestroy once, after it. At start-up
# a signal that comes before the program's first line (its libraries still loading) ends it as
# the kernel ends a process: status 128 + the signal, with nothing started.
check_clean() {
  local name=$1 inits destroys
  if [ "$hk_status" = "$((128 + $(kill -l "${name##*-}")))" ] && [[ $name == startup-* ]] &&
    ! hk_has "$SV_TEST_SCENE_LOG" PluginSetSettings; then
    hk_status=0
  fi
  [ "$hk_status" = 0 ] || hk_fail "$name: exit status $hk_status; $(cat "$hk_dir/$name.err")"
  inits=$(grep -c "PluginInit window" "$SV_TEST_SCENE_LOG" || true)
  destroys=$(grep -c "PluginDestroy" "$SV_TEST_SCENE_LOG" || true)
  [ "$inits" = "$destroys" ] || hk_fail "$name: $inits starts, $destroys destroys"
}

for sig in TERM INT; do
  # At start-up: the signal right after the program starts, before its window or scene exist.
  # On a busy machine the hack may have come as far as the scene's start-up when the signal
  # arrives (a start-up of 3 s here): then that start-up must be cut short, without a frame.
  : >"$SV_TEST_SCENE_LOG"
  SV_TEST_SCENE_INIT_MS=3000 hk_start "$hk_dir/startup-$sig" "$hack" --window-id \
    "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')"
  hk_exec_wait "$hk_pid" "$hack"
  hk_stop "$hk_pid" "$sig"
  check_clean "startup-$sig"
  if [ -s "$SV_TEST_SCENE_LOG" ]; then
    hk_has "$SV_TEST_SCENE_LOG" "PluginInit stopped" && grep -q "PluginDestroy frames=0" "$SV_TEST_SCENE_LOG" ||
      hk_fail "start-up SIG$sig: the scene was started: $(cat "$SV_TEST_SCENE_LOG")"
  fi
  [ "$hk_ms" -le 500 ] || hk_fail "start-up SIG$sig: ended after $hk_ms ms"
  hk_ok "SIG$sig at start-up: clean end in $hk_ms ms"

  # While the scene loads (a start-up of 3 s): the start-up stops at its next step and the scene
  # is shut down, without a frame and without a word on stderr.
  : >"$SV_TEST_SCENE_LOG"
  SV_TEST_SCENE_INIT_MS=3000 hk_start "$hk_dir/loading-$sig" "$hack" --root
  hk_wait 20 hk_has "$SV_TEST_SCENE_LOG" "PluginInit window" || hk_fail "loading: no start"
  sleep 0.3
  hk_stop "$hk_pid" "$sig"
  check_clean "loading-$sig"
  hk_has "$SV_TEST_SCENE_LOG" "PluginInit stopped" ||
    hk_fail "loading SIG$sig: the start-up was not stopped: $(cat "$SV_TEST_SCENE_LOG")"
  grep -q "PluginDestroy frames=0" "$SV_TEST_SCENE_LOG" ||
    hk_fail "loading SIG$sig: frames were drawn after the stop: $(grep PluginDestroy "$SV_TEST_SCENE_LOG")"
  [ ! -s "$hk_dir/loading-$sig.err" ] || hk_fail "loading SIG$sig: said $(cat "$hk_dir/loading-$sig.err")"
  [ "$hk_ms" -le 500 ] || hk_fail "loading SIG$sig: ended after $hk_ms ms"
  hk_ok "SIG$sig while loading: start-up stopped, destroyed without a frame, $hk_ms ms after the signal"

  # While drawing.
  : >"$SV_TEST_SCENE_LOG"
  hk_start "$hk_dir/drawing-$sig" "$hack" --root
  hk_wait 20 hk_has "$SV_TEST_SCENE_LOG" "PluginExecute first" || hk_fail "drawing: no frame"
  sleep 0.3
  hk_stop "$hk_pid" "$sig"
  check_clean "drawing-$sig"
  [ "$hk_ms" -le 500 ] || hk_fail "drawing SIG$sig: ended after $hk_ms ms"
  hk_ok "SIG$sig while drawing: clean end in $hk_ms ms"
done

# Bad options: status 2, what was wrong, then the usage, on stderr; nothing started.
bad_options=(
  "--bogus|unknown option \"--bogus\""
  "--sky ultra|--sky \"ultra\": the quality is low, medium or high"
  "--sprites|--sprites needs a quality"
  "--delay soon|--delay \"soon\": microseconds between frames"
  "--delay -1|--delay \"-1\""
  "--window-id nope|not a window id"
  "--fps=1|--fps takes no value"
  "extra|unexpected argument \"extra\""
)
: >"$SV_TEST_SCENE_LOG"
for row in "${bad_options[@]}"; do
  args=${row%%|*} says=${row#*|}
  status=0
  # shellcheck disable=SC2086
  "$hack" $args >"$hk_dir/bad.out" 2>"$hk_dir/bad.err" || status=$?
  [ "$status" = 2 ] || hk_fail "'$args': exit status $status, not 2"
  grep -qF -- "$says" "$hk_dir/bad.err" || hk_fail "'$args': says $(head -1 "$hk_dir/bad.err")"
  grep -q "^usage: .*starvane \[options\]" "$hk_dir/bad.err" || hk_fail "'$args': no usage"
  grep -q -- "--sprites low|medium|high" "$hk_dir/bad.err" || hk_fail "'$args': usage incomplete"
  [ ! -s "$hk_dir/bad.out" ] || hk_fail "'$args': wrote to stdout"
done
[ ! -s "$SV_TEST_SCENE_LOG" ] || hk_fail "a bad option started the scene"
hk_ok "${#bad_options[@]} bad options: exit 2 with the message and the usage"

"$hack" --help >"$hk_dir/help.out" 2>&1 || hk_fail "--help: exit status $?"
grep -q -- "--no-planets" "$hk_dir/help.out" || hk_fail "--help: no usage"
hk_ok "--help prints the usage"

# No scene module beside the hack.
rm "$hk_dir/root/usr/lib/x86_64-linux-gnu/starvane/SVan.so"
status=0
"$hack" --root >/dev/null 2>"$hk_dir/nomodule.err" || status=$?
[ "$status" = 1 ] || hk_fail "no scene module: exit status $status"
grep -q "cannot load the scene module.*SVan.so" "$hk_dir/nomodule.err" ||
  hk_fail "no scene module: $(cat "$hk_dir/nomodule.err")"
hk_ok "a missing scene module is named"
