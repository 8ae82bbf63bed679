#!/usr/bin/env bash
# The installed hack with the real scene on a screen whose monitor changes its mode (RandR, on
# the X.Org dummy server: tools/x11-run --randr): the scene paces at the monitor's refresh rate
# as XRandR tells it (the log's "Searching best refresh rate... N"), and on the root window the
# picture follows the screen's size as the mode changes (grown, shrunk: sky in each corner, the
# logo at its place from the new bottom-right corner), without a restart.
#   hack_scene_randr_test.sh <starvane_<version>_amd64.deb>
set -euo pipefail
here=$(dirname "$0")
. "$here/hack_test_lib.sh"
. "$here/hack_scene_lib.sh"
hk_work
hs_install "$1" "$hk_dir/root"

screen_size() {
  read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
}
rate_logged() { grep -q "Searching best refresh rate\.\.\. $1" "$hs_log"; }

# On a 75 Hz monitor, then through two mode changes.
xrandr --output DUMMY0 --mode 1280x1024_75
hs_env root
hk_start "$hk_dir/root" env "${hs_vars[@]}" "$hack" --root --no-music
hk_wait 60 hs_log_started "$hs_log" || hk_fail "no start: $(hs_log_text "$hs_log")"
rate_logged 75 || hk_fail "on a 75 Hz monitor: $(grep -o 'Searching best refresh rate[.]* [0-9]*' "$hs_log")"
hk_ok "75 Hz monitor: the scene paces at 75 Hz"
screen_size
hk_wait 20 hs_whole_picture "$screen_w" "$screen_h" || hk_fail "no picture at ${screen_w}x$screen_h"
for mode in 1600x1200_60 1024x768_50 1280x1024_75; do
  xrandr --output DUMMY0 --mode "$mode"
  screen_size
  [ "${screen_w}x$screen_h" = "${mode%_*}" ] || hk_fail "xrandr: the screen is ${screen_w}x$screen_h, not ${mode%_*}"
  hk_wait 10 hs_whole_picture "$screen_w" "$screen_h" ||
    hk_fail "screen changed to $mode: the root window does not show the whole picture at that size"
  hk_alive "$hk_pid" || hk_fail "the hack ended after the change to $mode: $(tail -3 "$hk_dir/root.err")"
  hk_ok "screen changed to $mode: the whole picture at its new size"
done
hk_stop "$hk_pid" TERM
[ "$hk_status" = 0 ] || hk_fail "exit status $hk_status; $(tail -3 "$hk_dir/root.err")"
hs_log_clean "$hs_log" || hk_fail "a failure in the log: $(hs_log_text "$hs_log")"

# Started on a 50 Hz monitor: 50 Hz (below the 60 Hz the scene assumes where nothing is told).
xrandr --output DUMMY0 --mode 1024x768_50
hs_env root50
hk_start "$hk_dir/root50" env "${hs_vars[@]}" "$hack" --root --no-music
hk_wait 60 hs_log_started "$hs_log" || hk_fail "50 Hz: no start: $(hs_log_text "$hs_log")"
rate_logged 50 || hk_fail "on a 50 Hz monitor: $(grep -o 'Searching best refresh rate[.]* [0-9]*' "$hs_log")"
hk_stop "$hk_pid" TERM
hk_ok "50 Hz monitor: the scene paces at 50 Hz"
