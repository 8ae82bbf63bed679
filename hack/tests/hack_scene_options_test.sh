#!/usr/bin/env bash
# The installed hack's options, with the real scene: each option changes what the scene loads,
# as its log shows, and --no-music leaves the audio device alone; bad options exit 2 with the
# usage before anything starts; a scene that cannot start ends the hack with status 1.
#   hack_scene_options_test.sh <starvane_<version>_amd64.deb>
set -euo pipefail
here=$(dirname "$0")
. "$here/hack_test_lib.sh"
. "$here/hack_scene_lib.sh"
hk_work
hs_install "$1" "$hk_dir/root"

# options | lines the log has (;-separated) | lines it must not have
rows=(
  "|Load SkyBox;data\\skyboxm.xml;Load fogs;data\\fogsm.xml;Load planets;data\\planetsm.xml;Load clouds;Load sprites;data\\res_med.usf;Load sound track... OK|"
  "--sky low|skyboxl.xml;fogsl.xml;planetsl.xml|skyboxm.xml"
  "--sky high|skyboxh.xml;fogsh.xml;planetsh.xml;Load clouds|skyboxm.xml"
  "--sprites low|res_low.usf|res_med.usf"
  "--sprites=high|res_high.usf|res_med.usf"
  "--no-fog|Load planets;Load clouds|Load fogs"
  "--no-dust|Load fogs;Load planets|Load clouds"
  "--no-planets|Load fogs;Load clouds|Load planets"
  "--no-music|Load sprites|Load sound track"
  "--no-fog --no-dust --no-planets --sky high --sprites low|skyboxh.xml;res_low.usf|Load fogs;Load clouds;Load planets"
)
n=0
for row in "${rows[@]}"; do
  IFS='|' read -r args has hasnt <<<"$row"
  n=$((n + 1))
  hs_env "row$n"
  # shellcheck disable=SC2086
  hk_start "$hk_dir/row$n" env "${hs_vars[@]}" "$hack" --window $args
  hk_wait 60 hs_log_started "$hs_log" || hk_fail "'$args': no start: $(hs_log_text "$hs_log") $(tail -3 "$hk_dir/row$n.err")"
  music=1
  [[ " $args " == *" --no-music "* ]] && music=0
  if [ "$music" = 1 ]; then
    hk_wait 20 hs_music_in "$hs_capture" || hk_fail "'$args': no music in the capture: $(hs_why_no_music "$hs_capture" "$hs_log" "$hk_dir/row$n.err")"
  else
    sleep 1
  fi
  hk_stop "$hk_pid" TERM
  [ "$hk_status" = 0 ] || hk_fail "'$args': exit status $hk_status"
  text=$(hs_log_text "$hs_log")
  IFS=';' read -ra want <<<"$has"
  for w in "${want[@]}"; do
    grep -qF -- "$w" <<<"$text" || hk_fail "'$args': the log lacks \"$w\": $text"
  done
  IFS=';' read -ra unwanted <<<"$hasnt"
  for w in "${unwanted[@]}"; do
    [ -z "$w" ] || ! grep -qF -- "$w" <<<"$text" || hk_fail "'$args': the log has \"$w\": $text"
  done
  hs_log_clean "$hs_log" || hk_fail "'$args': a failure in the log: $text"
  [ "$music" = 1 ] || [ ! -s "$hs_capture" ] || hk_fail "--no-music: the audio device was used"
  hk_ok "'${args:-(no options)}': the scene loads what the options say"
done

for args in "--sky medium-ish" "--no-fog=0" "--delay x" "--bogus"; do
  hs_env bad
  status=0
  # shellcheck disable=SC2086
  env "${hs_vars[@]}" "$hack" $args >/dev/null 2>"$hk_dir/bad.err" || status=$?
  [ "$status" = 2 ] || hk_fail "'$args': exit status $status"
  grep -q "^usage: " "$hk_dir/bad.err" || hk_fail "'$args': no usage"
  [ ! -e "$hs_log" ] || hk_fail "'$args': the scene started"
done
hk_ok "bad options: exit 2 with the usage, no scene started"

# A scene that cannot start (its sky box missing): exit 1 with a message, the log says why.
mv "$hk_dir/root/usr/share/starvane/data/skyboxm.xml" "$hk_dir/skyboxm.xml"
hs_env broken
status=0
env "${hs_vars[@]}" "$hack" --window >/dev/null 2>"$hk_dir/broken.err" || status=$?
[ "$status" = 1 ] || hk_fail "a scene that cannot start: exit status $status"
grep -q "the scene did not start" "$hk_dir/broken.err" || hk_fail "no message: $(cat "$hk_dir/broken.err")"
grep -q "FAILED" "$hs_log" || hk_fail "the log does not say why: $(hs_log_text "$hs_log")"
hs_log_closed "$hs_log" || hk_fail "the log of the failed start was not closed"
hk_ok "a scene that cannot start: exit 1, the failure in its closed log"
