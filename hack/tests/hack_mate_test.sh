#!/usr/bin/env bash
# The package's entry for MATE's screen saver, with the real mate-screensaver: the .desktop file
# as xscreensaver's packages write theirs; Starvane chosen through mate-screensaver's settings
# (gsettings, dconf, in a D-Bus session of its own) as the preferences do; on --activate
# mate-screensaver runs the entry's Exec on its window and the scene draws there; on --deactivate
# the hack ends with its log closed. As nobody, with a private HOME, in a MATE session's
# environment.
#   hack_mate_test.sh <starvane_<version>_amd64.deb>
set -euo pipefail
here=$(dirname "$0")
. "$here/hack_test_lib.sh"
. "$here/hack_scene_lib.sh"
. "$here/hack_installed_lib.sh"
hi_enter "$0" "$@"
hk_work
hi_install "$1"

# The entry: the keys of an xscreensaver package's entries, the installed hack run on the root.
desktop=/usr/share/applications/screensavers/starvane.desktop
[ -f "$desktop" ] || hk_fail "no $desktop"
keys() { grep -o '^[A-Za-z]*=' "$1" | sort; }
theirs=
for f in /usr/share/applications/screensavers/*.desktop; do
  [ "$f" != "$desktop" ] && grep -q '^Exec=/usr/libexec/xscreensaver/' "$f" && { theirs=$f; break; }
done
[ -n "$theirs" ] || hk_fail "no entry of xscreensaver's packages to compare with"
[ "$(keys "$desktop")" = "$(keys "$theirs")" ] ||
  hk_fail "its keys differ from those of $(basename "$theirs"): $(diff <(keys "$theirs") <(keys "$desktop") | tr '\n' ' ')"
for want in "[Desktop Entry]" "Name=Starvane" "Exec=$hack --root" "TryExec=$hack" "Type=Application" \
  "Categories=Screensaver;" "OnlyShowIn=MATE;" "StartupNotify=false" "Terminal=false"; do
  grep -qxF "$want" "$desktop" || hk_fail "$desktop lacks $want: $(cat "$desktop")"
done
hk_ok "$desktop: the keys of $(basename "$theirs"), the installed hack with --root"

home=$hk_dir/home
hi_nobody_env "$home" "$hk_dir/run"
hs_audio_home "$home" "$home/capture.raw"
chown -R nobody "$home"
hi_vars+=(XDG_CURRENT_DESKTOP=MATE)
# A D-Bus session of its own (mate-screensaver and dconf live on it); it ends when its one
# command, a sleep, is ended.
touch "$hk_dir/bus" "$hk_dir/bus.pid"
chown nobody "$hk_dir/bus" "$hk_dir/bus.pid"
hi_start_nobody "$hk_dir/dbus.log" dbus-run-session -- sh -c \
  "echo \$\$ >'$hk_dir/bus.pid'; echo \"\$DBUS_SESSION_BUS_ADDRESS\" >'$hk_dir/bus'; exec sleep 600"
hk_wait 20 test -s "$hk_dir/bus" || hk_fail "no D-Bus session: $(cat "$hk_dir/dbus.log")"
hi_at_exit+=('kill "$(cat "$hk_dir/bus.pid")"')
hi_vars+=(DBUS_SESSION_BUS_ADDRESS="$(cat "$hk_dir/bus")")

# Starvane chosen as the preferences choose a theme: one screen saver, that one; no lock.
settings() { hi_as_nobody gsettings "$@" 2>>"$hk_dir/gsettings.log"; }
settings set org.mate.screensaver mode single
settings set org.mate.screensaver themes "['screensavers-starvane']"
settings set org.mate.screensaver lock-enabled false
settings set org.mate.screensaver idle-activation-enabled false
[ "$(settings get org.mate.screensaver themes)" = "['screensavers-starvane']" ] ||
  hk_fail "the theme did not stay set: $(settings get org.mate.screensaver themes); $(cat "$hk_dir/gsettings.log")"

hi_start_nobody "$hk_dir/mate.log" mate-screensaver --no-daemon --debug
mate=$hi_pid
query() { hi_as_nobody mate-screensaver-command --query 2>/dev/null; }
inactive() { query | grep -q "is inactive"; }
hk_wait 30 inactive || hk_fail "mate-screensaver did not start: $(tail -5 "$hk_dir/mate.log")"

hi_as_nobody mate-screensaver-command --activate >/dev/null
# Its hack (other tests may run hacks as nobody too).
ours() { pgrep -P "$mate" -x starvane; }
hk_wait 30 ours >/dev/null || hk_fail "mate-screensaver ran no starvane: $(query | tr '\n' ' '); its log: $(grep -E 'job|theme' "$hk_dir/mate.log" | tail -5)"
pid=$(ours)
[[ /proc/$pid/exe -ef $hack ]] || hk_fail "it ran $(readlink "/proc/$pid/exe"), not $hack"
grep -qF "Setting command for job: '$hack --root'" "$hk_dir/mate.log" ||
  hk_fail "the job is not the entry's Exec: $(grep 'command for job' "$hk_dir/mate.log")"
window=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
[ -n "$window" ] || hk_fail "the hack got no XSCREENSAVER_WINDOW"
log=$home/.local/state/starvane/log.htm
hk_wait 60 hs_log_started "$log" || hk_fail "no clean start: $(hs_log_text "$log")"
hs_log_clean "$log" || hk_fail "the log shows a failure: $(hs_log_text "$log")"
hk_wait 20 hs_scene_drawn "$window" || hk_fail "mate-screensaver's window $window shows $(hk_colours "$window") colours"
hk_ok "mate-screensaver ran the entry's Exec on its window $window: a clean start, the scene drawn"

hi_as_nobody mate-screensaver-command --deactivate >/dev/null
ended() { ! kill -0 "$pid" 2>/dev/null; }
hk_wait 5 ended || hk_fail "the hack still runs 5 s after --deactivate: $(query | tr '\n' ' ')"
hs_log_closed "$log" || hk_fail "the log was not closed: $(tail -c 200 "$log")"
[ -z "$(ours || true)" ] || hk_fail "left running: $(ours)"
hk_ok "--deactivate ended the hack, its log closed"
