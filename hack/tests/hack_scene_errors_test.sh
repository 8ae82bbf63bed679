#!/usr/bin/env bash
# Errors of the installed hack that say what: with the real scene, a data set with one file
# missing, cut, emptied or replaced, and an empty plug-in folder each end the hack with status 1
# and a message naming the file and the reason, and the log keeps its lines and gains the reason;
# a log folder that cannot be made is said once; a lost X connection closes the log and ends the
# hack with status 1; music that cannot play says why in the log.
#   hack_scene_errors_test.sh <starvane_<version>_amd64.deb>
set -euo pipefail
here=$(dirname "$0")
. "$here/hack_test_lib.sh"
. "$here/hack_scene_lib.sh"
hk_work
hs_install "$1" "$hk_dir/pristine"
export LC_ALL=C # the log is in the ANSI code page: guillemets are the bytes 0xAB and 0xBB

red() { printf '<b><font color="RED">%s</font></b><br />' "$1"; }
# lines_after <log> <start> <lines> <out>: whether the log has a line that begins with start
# and ends with the first of the ;-separated lines as a red line, the others following it each
# as a red line of its own. What it has there goes to out.
lines_after() {
  local -a reds
  IFS=';' read -ra reds <<<"$3"
  local expected line first=1
  expected=$2
  for line in "${reds[@]}"; do
    if [ "$first" = 1 ]; then
      case $2 in *"<br />") expected+=$'\n' ;; esac
      first=0
    else
      expected+=$'\n'
    fi
    expected+=$(red "$line")
  done
  local count
  count=$(printf '%s' "$expected" | grep -c '' || true)
  tr -d '\r' <"$1" | grep -A$((count - 1)) -F -- "$2" | head -n "$count" >"$4" || true
  [ "$(cat "$4")" = "$expected" ]
}
lq=$'\xab' rq=$'\xbb'
data=usr/share/starvane/data
plugins=usr/lib/x86_64-linux-gnu/starvane/PlugIns

# case | what is done to the copied tree (in its root) | the file the message names (below the
# root) | the reason | the step's own line, as the log always wrote it | the lines after it (each
# a red line; ;-separated)
sky="Load SkyBox ${lq}data\\skyboxm.xml${rq}... $(red 'FAILED: 805306370')"
rows=(
  "missing sky image|rm $data/sky512_front.jpg|$data/sky512_front.jpg|the file is missing|$sky|${lq}data\\sky512_front.jpg${rq}: the file is missing"
  "damaged PNG|head -c 300 $data/fog512_front.png >cut && mv cut $data/fog512_front.png|$data/fog512_front.png|not a picture its plug-in can read|Load fogs ${lq}data\\fogsm.xml${rq}... $(red 'FAILED: 805306370')|${lq}data\\fog512_front.png${rq}: not a picture its plug-in can read"
  "zero-byte JPEG|: >$data/sky512_back.jpg|$data/sky512_back.jpg|the file is empty|$sky|${lq}data\\sky512_back.jpg${rq}: the file is empty"
  "unreadable image|rm $data/sky512_left.jpg && mkdir $data/sky512_left.jpg|$data/sky512_left.jpg|the file cannot be read (Is a directory)|$sky|${lq}data\\sky512_left.jpg${rq}: the file cannot be read (Is a directory)"
  "garbage sky set|echo 'not xml <' >$data/planetsm.xml|$data/planetsm.xml|not well-formed XML|Load planets ${lq}data\\planetsm.xml${rq}... $(red 'FAILED: 2')|${lq}data\\planetsm.xml${rq}: not well-formed XML"
  "empty PlugIns folder|rm -f $plugins/*|usr/share/starvane/PlugIns|no image plug-in is attached (no *.dii file in the folder)|Attach PlugIns<br />|FAILED;${lq}PlugIns${rq}: no image plug-in is attached (no *.dii file in the folder)"
)
n=0
for row in "${rows[@]}"; do
  IFS='|' read -r name action file reason stepline after <<<"$row"
  n=$((n + 1))
  root=$hk_dir/tree$n
  cp -a "$hk_dir/pristine" "$root"
  (cd "$root" && eval "$action")
  hs_env "case$n"
  status=0
  timeout 60 env "${hs_vars[@]}" "$root/$hk_hack_path" --window >/dev/null 2>"$hk_dir/case$n.err" || status=$?
  [ "$status" = 1 ] || hk_fail "$name: exit status $status: $(cat "$hk_dir/case$n.err")"
  want="starvane: the scene did not start: $root/$file: $reason"
  grep -qxF -- "$want" "$hk_dir/case$n.err" ||
    hk_fail "$name: stderr says \"$(cat "$hk_dir/case$n.err")\", not \"$want\""
  # The step's line as it always was, then the reason on a line of its own.
  lines_after "$hs_log" "$stepline" "$after" "$hk_dir/case$n.lines" ||
    hk_fail "$name: the log has \"$(cat "$hk_dir/case$n.lines")\", not the step's line and \"$after\": $(cat "$hs_log")"
  grep -q "^LOG PATH: " "$hs_log" || hk_fail "$name: the log lost its path line"
  hs_log_closed "$hs_log" || hk_fail "$name: the log was not closed"
  [ "$name" != "empty PlugIns folder" ] || ! grep -q "Load SkyBox" "$hs_log" ||
    hk_fail "$name: the sky box was loaded without plug-ins: $(cat "$hs_log")"
  rm -rf "$root"
  hk_ok "$name: exit 1, \"$reason\" named with the file on stderr and in the log"
done

# A log folder that cannot be made: said once on stderr, and the scene still runs.
hs_env nolog
: >"$hk_dir/nolog/not-a-folder"
vars=("${hs_vars[@]}" XDG_STATE_HOME="$hk_dir/nolog/not-a-folder/state")
hk_start "$hk_dir/nolog" env "${vars[@]}" "$hack" --window --no-music
sleep 4
hk_alive "$hk_pid" || hk_fail "no log folder: the hack ended: $(cat "$hk_dir/nolog.err")"
hk_stop "$hk_pid" TERM
[ "$hk_status" = 0 ] || hk_fail "no log folder: exit status $hk_status"
said=$(grep -c "no log is written" "$hk_dir/nolog.err" || true)
[ "$said" = 1 ] || hk_fail "no log folder: said $said times: $(cat "$hk_dir/nolog.err")"
grep -qxF "starvane: no log is written: $hk_dir/nolog/not-a-folder/state: Not a directory" \
  "$hk_dir/nolog.err" || hk_fail "no log folder: \"$(cat "$hk_dir/nolog.err")\""
hk_ok "a log folder that cannot be made: said once on stderr, the scene runs"

# Music that cannot play: the scene starts without it, and the log says why after the sound
# step's line.
#   case | how | the lines after "Load sound track... " (;-separated, each a red line)
music_rows=(
  "no sound device|alsa|FAILED: 1;no sound device (audio library error 23)"
  "no lock folder|runtime|FAILED;no music lock (it keeps two hacks from playing at once): $hk_dir/music2/not-a-folder/run/starvane-music.lock: Not a directory"
  "undecodable track|track|FAILED: 1;${lq}data\\track.mp3${rq}: not a sound track the audio library can decode (audio library error 41)"
)
n=0
for row in "${music_rows[@]}"; do
  IFS='|' read -r name how lines <<<"$row"
  n=$((n + 1))
  root=$hk_dir/music-tree$n
  cp -a "$hk_dir/pristine" "$root"
  hs_env "music$n"
  vars=("${hs_vars[@]}")
  case $how in
    alsa) printf 'pcm.!default { type hw card 97 }\nctl.!default { type hw card 97 }\n' \
      >"$hk_dir/music$n/home/.config/alsa/asoundrc" ;;
    runtime) : >"$hk_dir/music$n/not-a-folder"
      vars+=(XDG_RUNTIME_DIR="$hk_dir/music$n/not-a-folder/run") ;;
    track) head -c 20000 /dev/urandom | tr '\377' '\0' >"$root/$data/track.mp3" ;;
  esac
  hk_start "$hk_dir/music$n" env "${vars[@]}" "$root/$hk_hack_path" --window
  hk_wait 60 hs_log_started "$hs_log" || hk_fail "$name: no start: $(hs_log_text "$hs_log") $(cat "$hk_dir/music$n.err")"
  hk_stop "$hk_pid" TERM
  [ "$hk_status" = 0 ] || hk_fail "$name: exit status $hk_status"
  lines_after "$hs_log" "Load sound track... " "$lines" "$hk_dir/music$n.lines" ||
    hk_fail "$name: the sound lines are \"$(cat "$hk_dir/music$n.lines")\", not \"$lines\""
  rm -rf "$root"
  hk_ok "$name: the scene starts without music, the log says why"
done

# A lost X connection (the server ends while the hack draws): the log closed, exit status 1.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset +extension GLX 3>"$hk_dir/xvfb.number" \
  >"$hk_dir/xvfb.log" 2>&1 &
xvfb=$!
hk_pids+=("$xvfb")
hk_wait 10 grep -q '[0-9]' "$hk_dir/xvfb.number" || hk_fail "the second Xvfb did not start"
lost_display=:$(tr -dc 0-9 <"$hk_dir/xvfb.number")
hk_wait 10 test -e "/tmp/.X11-unix/X${lost_display#:}" || hk_fail "the second Xvfb has no socket"
hs_env lost
hk_start "$hk_dir/lost" env "${hs_vars[@]}" DISPLAY="$lost_display" "$hack" --window --no-music
hk_wait 60 hs_log_started "$hs_log" || hk_fail "lost display: no start: $(hs_log_text "$hs_log")"
sleep 1 # drawing
hs_log_closed "$hs_log" && hk_fail "lost display: the log was closed before the end"
t0=${EPOCHREALTIME/./}
{ kill -KILL "$xvfb" && wait "$xvfb"; } 2>/dev/null || true
hk_end "$hk_pid" "$t0"
[ "$hk_status" = 1 ] || hk_fail "lost display: exit status $hk_status: $(cat "$hk_dir/lost.err")"
hs_log_closed "$hs_log" || hk_fail "lost display: the log was left open: $(tail -3 "$hs_log")"
grep -qF "starvane: the connection to the X server was lost" "$hk_dir/lost.err" ||
  hk_fail "lost display: no message: $(cat "$hk_dir/lost.err")"
hk_ok "a lost X connection: exit 1 after $hk_ms ms, the log closed"
