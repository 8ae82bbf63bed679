#!/usr/bin/env bash
# The hack driven by the real xscreensaver daemon (Debian's xscreensaver and xscreensaver-gl) on
# this display, as an unprivileged user (the daemon runs no hacks as root): nobody, with a private
# HOME whose ~/.xscreensaver has the hack as its one GL program. Told to blank, the daemon starts
# a hack on its window of each screen and each draws there (one of them with music); told to
# unblank, it ends them, gone within a second with their scenes shut down, nothing left running.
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
nice: 0
programs: \\
  GL: $hack --root \\n\\

XS
hs_audio_home "$home" "$home/capture.raw"
chown -R nobody "$home" "$run"
chmod 0700 "$run"

as_nobody() {
  "${hk_nice[@]}" setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$run" PATH=/usr/bin:/bin \
    XDG_CONFIG_HOME="$home/.config" PULSE_SERVER="unix:$hk_dir/no-server" \
    SV_TEST_SCENE_LOG="$hk_dir/calls.log" ASAN_OPTIONS=detect_leaks=0 "$@"
}
hacks() { pgrep -u nobody -f "^$hack" || true; }

as_nobody xscreensaver -no-splash -verbose >"$hk_dir/daemon.log" 2>&1 &
daemon=$!
hk_pids+=("$daemon")
daemon_gone() {
  hk_alive "$daemon" && return
  local s=0
  wait "$daemon" || s=$?
  echo "the daemon ended with status $s"
  xdpyinfo >/dev/null 2>&1 || echo "(the X server does not answer)"
}
hk_wait 60 as_nobody xscreensaver-command -version >/dev/null ||
  hk_fail "the daemon did not start: $(grep -v "^ *#* *$" "$hk_dir/daemon.log" | tail -15); $(daemon_gone); its processes: $(ps -o pid,stat,wchan:30,args -u nobody | head -10)"
as_nobody xscreensaver-command -select 1 >/dev/null
# One hack per screen, each on the daemon's window of its screen.
screens=$(xdpyinfo | grep -c '^screen #')
forked() { [ "$(grep -c "forked \"$hack" "$hk_dir/daemon.log")" -ge "$screens" ]; }
hk_wait 20 forked || hk_fail "the daemon did not start $screens hacks: $(tail -5 "$hk_dir/daemon.log")"
# "<screen>: forked "<hack> ..." in pid <pid> on window <id>", as screen:window.
mapfile -t windows < <(sed -n "s/.* \([0-9]*\): forked \"$(sed 's/[/.]/\\&/g' <<<"$hack").* on window \(0x[0-9a-f]*\).*/\1:\2/p" "$hk_dir/daemon.log")
[ "${#windows[@]}" = "$screens" ] || hk_fail "windows in the daemon's log: ${windows[*]}"
# A forked hack shows under its own name once its exec is done.
all_running() { [ "$(hacks | wc -l)" = "$screens" ]; }
hk_wait 20 all_running || hk_fail "$(hacks | wc -l) hacks running on $screens screens"
mapfile -t pids < <(hacks)

# on_screen <screen:window> <reader> [args]: the reader with the window on that screen's display.
on_screen() {
  local at=$1
  shift
  DISPLAY=${DISPLAY%.*}.${at%%:*} "$1" "${at#*:}" "${@:2}"
}

if [ "$mode" = --recording ]; then
  for at in "${windows[@]}"; do
    window=${at#*:}
    hk_wait 20 grep -q "PluginInit window=$window " "$hk_dir/calls.log" ||
      hk_fail "no scene on the daemon's window $window: $(cat "$hk_dir/calls.log")"
  done
  frames() { [ "$(grep -c "PluginExecute first" "$hk_dir/calls.log")" -ge "$screens" ]; }
  hk_wait 20 frames || hk_fail "not every hack drew: $(cat "$hk_dir/calls.log")"
  for at in "${windows[@]}"; do
    hk_wait 5 on_screen "$at" hk_is_scene_colour 100 100 ||
      hk_fail "the daemon's window $at shows $(on_screen "$at" hk_pixel 100 100)"
  done
  hk_ok "the daemon started a hack on each window (${windows[*]}); each scene draws there"
else
  # The hacks of one user each write a log of their own in the state folder: log.htm,
  # log-2.htm, ...; each shows one clean start.
  logs=("$home/.local/state/starvane/log.htm")
  for ((n = 2; n <= screens; n++)); do logs+=("$home/.local/state/starvane/log-$n.htm"); done
  log=${logs[0]}
  for one in "${logs[@]}"; do
    hk_wait 60 hs_log_started "$one" || hk_fail "no clean start in $one: $(hs_log_text "$one")"
    hs_log_clean "$one" || hk_fail "$one shows a failure: $(hs_log_text "$one")"
    [ "$(grep -c "Reset timer" "$one")" = 1 ] || hk_fail "$one holds more than one start: $(hs_log_text "$one")"
  done
  for at in "${windows[@]}"; do
    hk_wait 20 on_screen "$at" hs_scene_drawn || hk_fail "the daemon's window $at shows $(on_screen "$at" hk_colours) colours"
  done
  hk_wait 20 hs_music_in "$home/capture.raw" || hk_fail "no music in the capture: $(hs_why_no_music "$home/capture.raw" "$log" /dev/null)"
  # One music stream: one hack has the audio device (its capture file) open, the others none.
  players=0
  for pid in "${pids[@]}"; do
    grep -q "$home/capture.raw" <<<"$(ls -l "/proc/$pid/fd" 2>/dev/null)" && players=$((players + 1))
  done
  [ "$players" = 1 ] || hk_fail "$players of ${#pids[@]} hacks play music"
  hk_ok "the daemon started a hack on each of its $screens windows: a clean start in each one's log, the scene drawn on each, one music stream"
fi

# The unblank request, then the end of every hack as pidfds see it (opened before the request,
# so no end is missed): milliseconds from the request, -1 after 10 s; and from the moment the
# daemon's graphics process says it is killing the hacks (its log, read every 10 ms). That
# process takes the request in its own time (measured: up to 4.7 s after it); a hack must end
# promptly once it is told.
times=$(python3 - "$hk_dir/daemon.log" "${pids[@]}" -- "${hk_nice[@]}" setpriv --reuid=nobody \
  --regid=nogroup --clear-groups env -i DISPLAY="$DISPLAY" HOME="$home" PATH=/usr/bin:/bin \
  xscreensaver-command -deactivate <<'PY'
import os, select, subprocess, sys, time
split = sys.argv.index("--")
log = sys.argv[1]
start = os.path.getsize(log)
fds = {os.pidfd_open(int(p)) for p in sys.argv[2:split]}
t0 = time.monotonic()
subprocess.run(sys.argv[split + 1:], stdout=subprocess.DEVNULL)
deadline = t0 + 10
told = None
def killed():
    with open(log, "rb") as f:
        f.seek(start)
        return b": killing pid " in f.read()
while fds and time.monotonic() < deadline:
    ready, _, _ = select.select(list(fds), [], [], 0.01)
    fds -= set(ready)
    if told is None and killed():
        told = time.monotonic()
end = time.monotonic()
if told is None and killed():
    told = end  # told and ended within one look at the log
if fds:
    print(-1, -1)
else:
    print(round((end - t0) * 1000), round((end - (told or t0)) * 1000))
PY
)
read -r ms told_ms <<<"$times"
# The daemon's lines from the request on (its clock, to the second): whether the hacks were told
# late or took long to end.
since_request() { sed -n '/DEACTIVATE/,$p' "$hk_dir/daemon.log" | tr '\n' ';'; }
[ "$ms" != -1 ] || hk_fail "hacks still run 10 s after the unblank: $(hacks); the daemon: $(since_request)"
[ "$told_ms" -le 1000 ] ||
  hk_fail "the hacks ended $told_ms ms after the daemon killed them (at most 1000), $ms ms after the unblank; the daemon: $(since_request)"
if [ "$mode" = --recording ]; then
  [ "$(grep -c PluginDestroy "$hk_dir/calls.log")" = "$screens" ] || hk_fail "not every scene was shut down"
else
  for one in "${logs[@]}"; do
    hs_log_closed "$one" || hk_fail "$one was not closed: $(tail -c 200 "$one")"
  done
fi
sleep 0.5
[ -z "$(pgrep -u nobody -f "$root/" || true)" ] || hk_fail "left running: $(pgrep -a -u nobody -f "$root/")"
hk_ok "unblanked: the hacks ended $ms ms after the request ($told_ms ms after the daemon killed them) through the scene's destroy path, nothing left running"
kill "$daemon"
