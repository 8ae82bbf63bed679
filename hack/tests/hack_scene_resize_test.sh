#!/usr/bin/env bash
# The installed hack with the real scene follows its window: grown, grown past the screen and
# shrunk, each frame after the resize shows the whole picture at the new size (sky in every
# corner of the window, the logo at its place from the new bottom-right corner, pixel for pixel
# as the logo file has it), with the window drawn into directly, through the child window a
# 32-bit window needs, and in a window of its own; no restart, no end.
#   hack_scene_resize_test.sh <starvane_<version>_amd64.deb> <hack_test_window>
# Runs on a screen of 1920x1200: the windows sit at 0,0 and the screen's pixels are read there.
set -euo pipefail
here=$(dirname "$0")
. "$here/hack_test_lib.sh"
. "$here/hack_scene_lib.sh"
deb=$1 test_window=$2
hk_work
hs_install "$deb" "$hk_dir/root"
read -r screen_w screen_h < <(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')

# follow <name> <window> <sizes...>: for each size, the window is resized to it and the picture
# follows within ten seconds, the hack still running.
follow() {
  local name=$1 win=$2 size
  shift 2
  for size in "$@"; do
    xdotool windowsize "$win" "${size%x*}" "${size#*x}"
    hk_wait 10 hs_whole_picture "${size%x*}" "${size#*x}" ||
      hk_fail "$name: resized to $size, the screen shows: corners $(for c in "0 0" "$((${size%x*} - 100)) 0"; do hs_drawn $c 100 100 && echo -n "drawn " || echo -n "black "; done)logo $(hs_logo_at $((${size%x*} - 270)) $((${size#*x} - 180)) && echo at its place || echo missing)"
    hk_alive "$hk_pid" || hk_fail "$name: the hack ended after the resize to $size: $(tail -3 "$hk_dir/$name.err")"
    hk_ok "$name: resized to $size, the whole picture at that size"
  done
}

# run <name> <depth of the given window, or "own"> <start size> <sizes...>
run() {
  local name=$1 depth=$2 start=$3 win
  shift 3
  hs_env "$name"
  if [ "$depth" = own ]; then
    hk_start "$hk_dir/$name" env "${hs_vars[@]}" "$hack" --window --no-music
    hk_wait 60 hs_log_started "$hs_log" || hk_fail "$name: no start: $(hs_log_text "$hs_log")"
    win=$(xdotool search --name '^Starvane$' | head -1)
    xdotool windowmove "$win" 0 0
  else
    hk_window "$test_window" "$name" "${start%x*}" "${start#*x}" 0 0 "$depth"
    win=$hk_win
    hk_start "$hk_dir/$name" env "${hs_vars[@]}" "$hack" --root --window-id "$win" --no-music
    hk_wait 60 hs_log_started "$hs_log" || hk_fail "$name: no start: $(hs_log_text "$hs_log")"
  fi
  hk_wait 20 hs_whole_picture "${start%x*}" "${start#*x}" || hk_fail "$name: no picture at $start"
  follow "$name" "$win" "$@"
  hk_stop "$hk_pid" TERM
  [ "$hk_status" = 0 ] || hk_fail "$name: exit status $hk_status; $(tail -3 "$hk_dir/$name.err")"
  hs_log_clean "$hs_log" || hk_fail "$name: a failure in the log: $(hs_log_text "$hs_log")"
  [ "$depth" = own ] || hk_destroy_window "$name"
}

run given 24 800x600 1600x1200 2400x1500 400x300 800x600
run given32 32 800x600 1600x1000 400x300
run own own 1024x768 1600x1000 640x480
