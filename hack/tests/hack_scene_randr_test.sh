#!/usr/bin/env bash
# The installed hack with the real scene on a screen whose monitor changes its mode (RandR, on
# the X.Org dummy server: tools/x11-run --randr): the scene paces at the monitor's refresh rate
# as XRandR tells it (the log's "Searching best refresh rate... N"), and the picture follows the
# screen's size as the mode changes (grown, shrunk: sky in each corner, the logo at its place
# from the new bottom-right corner), without a restart: on the root window, and on the window of
# the real xscreensaver daemon (run as nobody), which resizes it to the new screen.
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

# A rate above the search's 99 Hz: none found (the pacer's 60 Hz), the device opens all the same.
xrandr --output DUMMY0 --mode 1024x768_120
hs_env root120
hk_start "$hk_dir/root120" env "${hs_vars[@]}" "$hack" --root --no-music
hk_wait 60 hs_log_started "$hs_log" || hk_fail "120 Hz: no start: $(hs_log_text "$hs_log")"
rate_logged 0 || hk_fail "on a 120 Hz monitor: $(grep -o 'Searching best refresh rate[.]* [0-9]*' "$hs_log")"
hs_log_clean "$hs_log" || hk_fail "120 Hz: a failure in the log: $(hs_log_text "$hs_log")"
hk_stop "$hk_pid" TERM
hk_ok "120 Hz monitor: the scene starts (paced at 60 Hz: the search goes to 99 Hz)"

# The daemon blanks the screen with the hack, the screen's mode changes under it.
xrandr --output DUMMY0 --mode 1280x1024_75
home=$hk_dir/home run=$hk_dir/daemon-run
mkdir -p "$home" "$run"
cat >"$home/.xscreensaver" <<XS
mode: one
selected: 0
timeout: 0:30:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
programs: \\
  GL: $hack --root --no-music \\n\\

XS
chown -R nobody "$home" "$run"
chmod 0700 "$run"
as_nobody() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$run" PATH=/usr/bin:/bin "$@"
}
as_nobody xscreensaver -no-splash -verbose >"$hk_dir/daemon.log" 2>&1 &
hk_pids+=("$!")
hk_wait 60 as_nobody xscreensaver-command -version >/dev/null || hk_fail "the daemon did not start: $(tail -5 "$hk_dir/daemon.log")"
as_nobody xscreensaver-command -select 1 >/dev/null
daemon_hack() { pgrep -u nobody -f "^$hack --root" | head -1; }
hack_runs() { [ -n "$(daemon_hack)" ]; }
hk_wait 20 hack_runs || hk_fail "the daemon started no hack: $(tail -5 "$hk_dir/daemon.log")"
pid=$(daemon_hack)
window=$(sed -n "s/.*forked \".*starvane.* on window \(0x[0-9a-f]*\).*/\1/p" "$hk_dir/daemon.log" | tail -1)
[ -n "$window" ] || hk_fail "no window in the daemon's log: $(grep forked "$hk_dir/daemon.log")"
daemon_log=$home/.local/state/starvane/log.htm
hk_wait 60 hs_log_started "$daemon_log" || hk_fail "daemon: no start: $(hs_log_text "$daemon_log")"
screen_size
hk_wait 20 hs_whole_picture "$screen_w" "$screen_h" || hk_fail "daemon: no picture at ${screen_w}x$screen_h"
for mode in 1600x1200_60 1024x768_50; do
  xrandr --output DUMMY0 --mode "$mode"
  screen_size
  daemon_resized() { [ "$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')" = "${mode%_*}" ]; }
  hk_wait 10 daemon_resized || hk_fail "daemon: its window $window was not resized to ${mode%_*}: $(tail -3 "$hk_dir/daemon.log")"
  hk_wait 10 hs_whole_picture "$screen_w" "$screen_h" ||
    hk_fail "daemon: screen changed to $mode: its window does not show the whole picture at that size"
  [ "$(daemon_hack)" = "$pid" ] || hk_fail "daemon: the hack ended or was restarted after the change to $mode"
  hk_ok "daemon: screen changed to $mode: its window resized, the whole picture at its new size, the same hack"
done
as_nobody xscreensaver-command -deactivate >/dev/null
hk_wait 10 hk_gone "$pid" || hk_fail "daemon: the hack still runs after the unblank"
hs_log_closed "$daemon_log" || hk_fail "daemon: the log was not closed: $(tail -c 200 "$daemon_log")"
hk_ok "daemon: unblanked, the hack ended with its log closed"
as_nobody xscreensaver-command -exit >/dev/null || true
