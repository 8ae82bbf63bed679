# hack_scene_lib.sh - sourced by the tests of the installed hack with the real scene: its log
# under $XDG_STATE_HOME/starvane, its picture, and its music in an ALSA capture file.

# hs_audio_home <home> <capture file>: ALSA's default in that home is a "file" PCM over "null"
# that writes raw S16_LE stereo to the capture file.
hs_audio_home() {
  mkdir -p "$1/.config/alsa"
  cat >"$1/.config/alsa/asoundrc" <<ALSA
pcm.!default {
  type file
  slave.pcm "null"
  file "$2"
  format "raw"
}
ALSA
}

# The log as text, without its markup.
hs_log_text() { [ -f "$1" ] && sed -e 's/<[^>]*>//g' "$1" | tr -s '\n' ' ' | head -c 1500; }
hs_log_started() { grep -q "Reset timer" "$1"; }
hs_log_clean() { ! grep -q "FAILED" "$1"; }
hs_log_closed() { grep -qi "</html>" "$1"; }
# A drawn scene: sky, layers and stars give the picture thousands of colours.
hs_scene_drawn() { [ "$(hk_colours "$1")" -gt 1000 ]; }
# Music in a capture: more than a second of sound that is not silence (S16 stereo, 44.1 kHz).
hs_music_in() {
  [ -f "$1" ] && [ "$(stat -c %s "$1")" -gt 176400 ] &&
    od -An -v -td2 -w2 -j 88200 -N 176400 "$1" | awk '{ if ($1 > 300 || $1 < -300) n++ } END { exit !(n > 1000) }'
}
