#!/usr/bin/env bash
# Two installed hacks with the real scene on two windows of one user (one hack per monitor):
# both draw the scene at their window's size, only one plays music (each has an audio capture
# of its own: one holds music, the other was never opened). A small preview window shows the
# scene at its size.
#   hack_scene_instances_test.sh <starvane_<version>_amd64.deb> <hack_test_window>
set -euo pipefail
here=$(dirname "$0")
. "$here/hack_test_lib.sh"
. "$here/hack_scene_lib.sh"
hk_work
hs_install "$1" "$hk_dir/root"
hs_runtime=$hk_dir/run  # the one runtime folder of the user, with the music lock

hk_window "$2" left 640 512 0 0
left=$hk_win
hk_window "$2" right 640 512 640 0
right=$hk_win

hs_env a
a_log=$hs_log a_capture=$hs_capture
hk_start "$hk_dir/a" env "${hs_vars[@]}" "$hack" --window-id "$left"
a=$hk_pid
hs_env b
b_log=$hs_log b_capture=$hs_capture
hk_start "$hk_dir/b" env "${hs_vars[@]}" "$hack" --window-id "$right"
b=$hk_pid

hk_wait 60 hs_log_started "$a_log" || hk_fail "first hack: no start: $(hs_log_text "$a_log")"
hk_wait 60 hs_log_started "$b_log" || hk_fail "second hack: no start: $(hs_log_text "$b_log")"
grep -q "at 640x512x32" "$a_log" || hk_fail "first hack: not at its window's size: $(hs_log_text "$a_log")"
grep -q "at 640x512x32" "$b_log" || hk_fail "second hack: not at its window's size"
hk_wait 20 hs_scene_drawn "$left" || hk_fail "the left window shows $(hk_colours "$left") colours"
hk_wait 20 hs_scene_drawn "$right" || hk_fail "the right window shows $(hk_colours "$right") colours"
players() {
  local n=0
  hs_music_in "$a_capture" && n=$((n + 1))
  hs_music_in "$b_capture" && n=$((n + 1))
  echo $n
}
one_player() { [ "$(players)" = 1 ]; }
hk_wait 20 one_player || hk_fail "$(players) hacks play music (one expected)"
sleep 1
[ "$(players)" = 1 ] || hk_fail "$(players) hacks play music after a second"
grep -q "Load sound track" "$a_log" && grep -q "Load sound track" "$b_log" &&
  hk_fail "both scenes loaded the music"
[ -s "$a_capture" ] && [ -s "$b_capture" ] && hk_fail "both hacks opened the audio device"
hk_stop "$a" TERM
[ "$hk_status" = 0 ] || hk_fail "first hack: exit status $hk_status"
hk_stop "$b" TERM
[ "$hk_status" = 0 ] || hk_fail "second hack: exit status $hk_status"
hk_ok "two hacks draw the scene at 640x512 each, one music stream"

# A small preview window (the settings program's) shows the scene at its size.
hk_window "$2" preview 320 240 100 600
preview=$hk_win
hs_env preview
hk_start "$hk_dir/preview" env "${hs_vars[@]}" "$hack" --window-id "$preview"
hk_wait 60 hs_log_started "$hs_log" || hk_fail "preview: no start: $(hs_log_text "$hs_log")"
grep -q "at 320x240x32" "$hs_log" || hk_fail "preview: not at its window's size: $(hs_log_text "$hs_log")"
drawn_small() { [ "$(hk_colours "$preview")" -gt 500 ]; }
hk_wait 20 drawn_small || hk_fail "the preview shows $(hk_colours "$preview") colours"
hk_stop "$hk_pid" TERM
[ "$hk_status" = 0 ] || hk_fail "preview: exit status $hk_status"
hk_ok "a 320x240 preview window shows the scene at its size"
