#!/usr/bin/env bash
# The installed hack with the real scene ends cleanly on SIGTERM and SIGINT at start-up, while
# the scene starts (at several of its steps: the device opening, the plug-ins, the sky loading,
# the particles) and while it draws with music: exit status 0 within half a second of the
# signal, the log closed when the scene had opened it, no failure in it, nothing of it left
# running, the music stopped.
#   hack_scene_signals_test.sh <starvane_<version>_amd64.deb>
set -euo pipefail
here=$(dirname "$0")
. "$here/hack_test_lib.sh"
. "$here/hack_scene_lib.sh"
hk_work
hs_install "$1" "$hk_dir/root"

# check_end <name>: a clean end of the last hk_stop.
# At start-up a signal that comes before the program's first line (its libraries still loading)
# ends it as the kernel ends a process: status 128 + the signal, with nothing started.
check_end() {
  local name=$1 size
  if [ "$hk_status" = "$((128 + $(kill -l "${name##*-}")))" ] && [[ $name == startup-* ]] &&
    [ ! -e "$hs_log" ]; then
    hk_status=0
  fi
  [ "$hk_status" = 0 ] || hk_fail "$name: exit status $hk_status; $(tail -3 "$hk_dir/$name.err")"
  if [ -e "$hs_log" ]; then
    hs_log_closed "$hs_log" || hk_fail "$name: the log was not closed: $(tail -c 200 "$hs_log")"
    hs_log_clean "$hs_log" || hk_fail "$name: a failure in the log: $(hs_log_text "$hs_log")"
  fi
  [ -z "$(pgrep -f "^$hack" || true)" ] || hk_fail "$name: left running: $(pgrep -a -f "^$hack")"
  if [ -e "$hs_capture" ]; then
    size=$(stat -c %s "$hs_capture")
    sleep 0.3
    [ "$(stat -c %s "$hs_capture")" = "$size" ] || hk_fail "$name: sound goes on after the end"
  fi
}

for sig in TERM INT; do
  hs_env "startup-$sig"
  # Right after the program starts, before its window or scene exist.
  hk_start "$hk_dir/startup-$sig" env "${hs_vars[@]}" "$hack" --fullscreen
  hk_exec_wait "$hk_pid" "$hack"
  hk_stop "$hk_pid" "$sig"
  check_end "startup-$sig"
  # The signal is sent as soon as the program runs, but on a busy machine the hack may have come
  # as far as the scene's start-up when it arrives: then that start-up must be cut short at its
  # next step, as below. The scene never gets to draw.
  if [ -e "$hs_log" ]; then
    grep -q "Stop requested" "$hs_log" && ! hs_log_started "$hs_log" ||
      hk_fail "SIG$sig at start-up: the scene was started: $(hs_log_text "$hs_log")"
  fi
  [ "$hk_ms" -le 500 ] || hk_fail "SIG$sig at start-up: ended after $hk_ms ms"
  hk_ok "SIG$sig at start-up: clean end in $hk_ms ms"

  # The signal as soon as the scene's start-up has reached a step (its log line); high quality,
  # the longest start-up. The start-up stops at its next step: from the first two steps on, what
  # is left of it takes far longer than the signal takes to arrive, so it is cut short there (the
  # log says so); from the later ones it may be done first.
  for step in "Initialize graphic adapter" "Attach PlugIns" "Load planets" "Init particles"; do
    hs_env "loading-$sig"
    hk_start "$hk_dir/loading-$sig" env "${hs_vars[@]}" "$hack" --fullscreen --sky high --sprites high
    until grep -q "$step" "$hs_log" 2>/dev/null; do
      hk_alive "$hk_pid" || hk_fail "loading: the hack ended: $(cat "$hk_dir/loading-$sig.err")"
    done
    hk_stop "$hk_pid" "$sig"
    check_end "loading-$sig"
    [ "$hk_ms" -le 500 ] || hk_fail "SIG$sig at \"$step\": ended after $hk_ms ms"
    if [[ $step == Initialize* || $step == Attach* ]]; then
      grep -q "Stop requested" "$hs_log" && ! hs_log_started "$hs_log" ||
        hk_fail "SIG$sig at \"$step\": the start-up was not stopped: $(hs_log_text "$hs_log")"
    fi
    [ ! -s "$hk_dir/loading-$sig.err" ] || hk_fail "SIG$sig at \"$step\": said $(cat "$hk_dir/loading-$sig.err")"
    hk_ok "SIG$sig while the scene starts (\"$step\"): clean end in $hk_ms ms"
    rm -rf "$hk_dir/loading-$sig"
  done

  hs_env "drawing-$sig"
  hk_start "$hk_dir/drawing-$sig" env "${hs_vars[@]}" "$hack" --fullscreen
  hk_wait 60 hs_log_started "$hs_log" || hk_fail "drawing: no start: $(hs_log_text "$hs_log")"
  hk_wait 20 hs_music_in "$hs_capture" || hk_fail "drawing: no music: $(hs_why_no_music "$hs_capture" "$hs_log" "$hk_dir/drawing-$sig.err")"
  hk_wait 20 hs_scene_drawn root || hk_fail "drawing: the screen shows $(hk_colours root) colours"
  hk_stop "$hk_pid" "$sig"
  check_end "drawing-$sig"
  [ "$hk_ms" -le 500 ] || hk_fail "SIG$sig while drawing: ended after $hk_ms ms"
  hk_ok "SIG$sig while drawing with music: clean end in $hk_ms ms"
done
