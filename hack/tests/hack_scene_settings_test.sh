#!/usr/bin/env bash
# The installed hack with the real scene in the preview pane of the real settings program,
# xscreensaver-settings (xscreensaver 6), as an unprivileged user (nobody) with a private HOME
# whose ~/.xscreensaver lists the hack as the package's README has it ("GL: starvane --root")
# and selects it. The program runs that command with "--window-id <its pane>" appended: the
# hack draws the scene in the pane (its pixels read back: the sky, the logo at its place from
# the pane's bottom-right corner); the settings window made larger, the pane grows and the
# picture with it; the settings program closed, the hack ends with its log closed.
#   hack_scene_settings_test.sh <starvane_<version>_amd64.deb>
set -euo pipefail
here=$(dirname "$0")
. "$here/hack_test_lib.sh"
. "$here/hack_scene_lib.sh"
hk_work
hs_install "$1" "$hk_dir/root"
# A test that fails leaves no preview behind: the settings program is killed, its child is not.
end_previews() {
  local p
  for p in $(pgrep -u nobody -x starvane || true); do
    [[ /proc/$p/exe -ef $hack ]] && kill -KILL "$p" 2>/dev/null
  done
  hk_cleanup
}
trap end_previews EXIT

home=$hk_dir/home run=$hk_dir/run
mkdir -p "$home" "$run"
cat >"$home/.xscreensaver" <<'XS'
mode: one
selected: 0
programs: \
  GL: starvane --root \n\

XS
hs_audio_home "$home" "$home/capture.raw"
chown -R nobody "$home" "$run"
chmod 0700 "$run"
log=$home/.local/state/starvane/log.htm

# The hack is found on the PATH, as the package's /usr/libexec/xscreensaver is.
setpriv --reuid=nobody --regid=nogroup --clear-groups \
  env -i DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$run" \
  PATH="${hack%/*}:/usr/bin:/bin" PULSE_SERVER="unix:$hk_dir/no-server" \
  xscreensaver-settings >"$hk_dir/settings.log" 2>&1 &
settings=$!
hk_pids+=("$settings")

# The preview: the hack of the scratch root, run as the list names it with the pane's window
# appended ("starvane --root --window-id 0x600EE5").
preview_pid() {
  local p
  for p in $(pgrep -u nobody -x starvane); do
    [[ /proc/$p/exe -ef $hack ]] &&
      [[ $(tr '\0' ' ' <"/proc/$p/cmdline") =~ ^starvane\ --root\ --window-id\ 0x[0-9A-Fa-f]+\ $ ]] &&
      echo "$p" && return
  done
  return 0
}
preview_runs() { [ -n "$(preview_pid)" ]; }
hk_wait 30 preview_runs ||
  hk_fail "no preview started: $(for p in $(pgrep -u nobody -x starvane); do echo "$p $(readlink /proc/$p/exe): $(tr "\\0" " " <"/proc/$p/cmdline")"; done); $(tail -5 "$hk_dir/settings.log")"
pid=$(preview_pid)
pane=$(tr '\0' ' ' <"/proc/$pid/cmdline" | sed -n 's/.*--window-id \(0x[0-9A-Fa-f]*\).*/\1/p')
pane_size() {
  read -r pane_w pane_h < <(xwininfo -id "$pane" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
}
pane_shows_scene() {
  pane_size
  hs_scene_drawn "$pane" && hs_logo_at $((pane_w - 270)) $((pane_h - 180)) "$pane"
}
hk_wait 60 pane_shows_scene ||
  hk_fail "the pane $pane (${pane_w}x$pane_h) shows $(hk_colours "$pane") colours, logo $(hs_logo_at $((pane_w - 270)) $((pane_h - 180)) "$pane" && echo shown || echo missing); the hack said: $(tail -3 "/proc/$pid/fd/2" 2>/dev/null); log: $(hs_log_text "$log")"
hk_ok "the settings program's preview command draws the scene in its pane ${pane_w}x$pane_h"

# The settings window larger: the pane grows, the picture follows.
top=$(xdotool search --onlyvisible --name '^XScreenSaver: .*Settings$' | head -1)
before=${pane_w}x$pane_h
xdotool windowsize "$top" 1270 1000
grown() { pane_size && [ "${pane_w}x$pane_h" != "$before" ] && pane_shows_scene; }
hk_wait 20 grown || hk_fail "settings window resized: the pane is ${pane_w}x$pane_h (was $before), logo $(hs_logo_at $((pane_w - 270)) $((pane_h - 180)) "$pane" && echo at its place || echo missing)"
[ "$(preview_pid)" = "$pid" ] || hk_fail "the preview was restarted or ended after the resize"
hk_ok "the pane grown from $before to ${pane_w}x$pane_h: the whole picture at its new size"

# The settings program closed: its preview ends with it, the log closed.
kill -TERM "$settings"
hk_wait 10 hk_gone "$pid" || hk_fail "the preview still runs after the settings program ended"
hs_log_closed "$log" || hk_fail "the preview's log was not closed: $(tail -c 200 "$log")"
hs_log_clean "$log" || hk_fail "a failure in the preview's log: $(hs_log_text "$log")"
hk_ok "the settings program closed: the preview ended, its log closed"
