#!/usr/bin/env bash
# The hack driven by the real xscreensaver daemon (Debian's xscreensaver and xscreensaver-gl) on
# this display, as an unprivileged user (the daemon runs no hacks as root): nobody, with a private
# HOME whose ~/.xscreensaver has the hack as its one GL program. Told to blank, the daemon starts
# the hack on its window and the hack draws there; told to unblank, it ends the hack, which is
# gone within a second with its scene shut down, nothing of it left running.
#   hack_daemon_test.sh --recording <hack> <recording scene .so>   the hack's own life cycle
#   hack_daemon_test.sh --package <starvane_<version>_amd64.deb>   the package's hack and scene,
#                                                                  installed into a scratch root
#                                                                  (log, picture, music)
set -euo pipefail
here=$(dirname "$0")
. "$here/hack_test_lib.sh"
. "$here/hack_scene_lib.sh"
mode=$1
hk_work
if [ "$mode" = --recording ]; then
  hk_tree "$hk_dir/root" "$2" "$3"
  root=$hk_dir/root
else
  root=$hk_dir/root
  hs_install "$2" "$root"
fi
hack=$root/usr/libexec/xscreensaver/starvane
[ -x "$hack" ] || hk_fail "no hack at $hack"

home=$hk_dir/home run=$hk_dir/run
mkdir -p "$home" "$run"
touch "$hk_dir/calls.log"
chmod 0666 "$hk_dir/calls.log"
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
  GL: $hack --root \\n\\

XS
hs_audio_home "$home" "$home/capture.raw"
chown -R nobody "$home" "$run"
chmod 0700 "$run"

as_nobody() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$run" PATH=/usr/bin:/bin \
    XDG_CONFIG_HOME="$home/.config" PULSE_SERVER="unix:$hk_dir/no-server" \
    SV_TEST_SCENE_LOG="$hk_dir/calls.log" ASAN_OPTIONS=detect_leaks=0 "$@"
}
hacks() { pgrep -u nobody -f "^$hack" || true; }

as_nobody xscreensaver -no-splash -verbose >"$hk_dir/daemon.log" 2>&1 &
daemon=$!
hk_pids+=("$daemon")
hk_wait 20 as_nobody xscreensaver-command -version >/dev/null ||
  hk_fail "the daemon did not start: $(tail -5 "$hk_dir/daemon.log")"
as_nobody xscreensaver-command -select 1 >/dev/null
hk_wait 20 grep -q "forked \"$hack" "$hk_dir/daemon.log" ||
  hk_fail "the daemon did not start the hack: $(tail -5 "$hk_dir/daemon.log")"
window=$(sed -n "s/.*forked \"$(sed 's/[/.]/\\&/g' <<<"$hack").* on window \(0x[0-9a-f]*\).*/\1/p" "$hk_dir/daemon.log" | tail -1)
[ -n "$window" ] || hk_fail "no window in the daemon's log"
pid=$(hacks)
[ -n "$pid" ] || hk_fail "no hack running"

if [ "$mode" = --recording ]; then
  hk_wait 20 hk_has "$hk_dir/calls.log" "PluginExecute first" || hk_fail "no frame: $(cat "$hk_dir/calls.log")"
  grep -q "PluginInit window=$window " "$hk_dir/calls.log" ||
    hk_fail "the scene got another window than the daemon's $window: $(cat "$hk_dir/calls.log")"
  hk_wait 5 hk_is_scene_colour "$window" 100 100 || hk_fail "the daemon's window shows $(hk_pixel "$window" 100 100)"
  hk_ok "the daemon started the hack on its window $window; the scene draws there"
else
  log=$home/.local/state/starvane/log.htm
  hk_wait 60 hs_log_started "$log" || hk_fail "no clean start in the log: $(hs_log_text "$log")"
  hs_log_clean "$log" || hk_fail "the log shows a failure: $(hs_log_text "$log")"
  hk_wait 20 hs_scene_drawn "$window" || hk_fail "the daemon's window shows $(hk_colours "$window") colours"
  hk_wait 20 hs_music_in "$home/capture.raw" || hk_fail "no music in the capture"
  hk_ok "the daemon started the hack on its window $window: clean start in the log, the scene drawn ($(hk_colours "$window") colours), music playing"
fi

t0=$(date +%s%N)
as_nobody xscreensaver-command -deactivate >/dev/null
gone() { [ -z "$(hacks)" ]; }
hk_wait 5 gone || hk_fail "the hack still runs 5 s after the unblank"
ms=$((($(date +%s%N) - t0) / 1000000))
[ "$ms" -le 1000 ] || hk_fail "the hack ended $ms ms after the unblank (at most 1000)"
if [ "$mode" = --recording ]; then
  hk_has "$hk_dir/calls.log" "PluginDestroy" || hk_fail "the scene was not shut down"
else
  hs_log_closed "$log" || hk_fail "the log was not closed: $(tail -c 200 "$log")"
fi
sleep 0.5
[ -z "$(pgrep -u nobody -f "$root/" || true)" ] || hk_fail "left running: $(pgrep -a -u nobody -f "$root/")"
hk_ok "unblanked: the hack ended in $ms ms through the scene's destroy path, nothing left running"
kill "$daemon"
