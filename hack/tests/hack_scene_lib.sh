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
# Music in a capture: at least half a second of sound that is not silence among its first ten
# seconds (S16 stereo, 44.1 kHz), wherever it starts.
hs_music_in() {
  [ -f "$1" ] && [ "$(stat -c %s "$1")" -gt 176400 ] &&
    od -An -v -td2 -w2 -N 1764000 "$1" | awk '{ if ($1 > 300 || $1 < -300) n++ } END { exit !(n > 44100) }'
}

# hs_drawn <x> <y> <w> <h>: the screen's rectangle shows the sky (hundreds of colours), not black.
hs_drawn() {
  [ "$(import -display "$DISPLAY" -window root -crop "$3x$4+$1+$2" -depth 8 -format %k info:- 2>/dev/null)" -gt 200 ]
}

# hs_logo_at <x> <y> [<window>]: the letters of the installed logo.png (its pixels of alpha 200
# and more) are on the screen (in the window, by default the root) with the logo's top-left
# corner at x, y, each colour channel within 40 of the file's.
hs_logo_at() {
  import -display "$DISPLAY" -window "${3:-root}" -crop "256x128+$1+$2" -depth 8 "rgb:$hk_dir/logo-shot.rgb" 2>/dev/null
  convert "$hk_dir/root/usr/share/starvane/data/logo.png" -depth 8 "rgba:$hk_dir/logo.rgba"
  python3 - "$hk_dir/logo.rgba" "$hk_dir/logo-shot.rgb" <<'PY'
import sys
logo = open(sys.argv[1], "rb").read()
shot = open(sys.argv[2], "rb").read()
if len(shot) != 256 * 128 * 3:
    sys.exit(1)
letters = matched = 0
for i in range(256 * 128):
    if logo[4 * i + 3] < 200:
        continue
    letters += 1
    if all(abs(logo[4 * i + c] - shot[3 * i + c]) <= 40 for c in range(3)):
        matched += 1
sys.exit(0 if letters > 1000 and matched >= 0.9 * letters else 1)
PY
}

# hs_whole_picture <w> <h>: the visible part of a window of that size at 0,0 shows the picture
# drawn at that size: sky in each corner, the logo 270, 180 from the bottom-right corner (when
# that is on the screen). $screen_w, $screen_h: the screen's size.
hs_whole_picture() {
  local w=$1 h=$2 vw vh
  vw=$((w < screen_w ? w : screen_w)) vh=$((h < screen_h ? h : screen_h))
  hs_drawn 0 0 100 100 && hs_drawn $((vw - 100)) 0 100 100 && hs_drawn 0 $((vh - 100)) 100 100 &&
    hs_drawn $((vw - 100)) $((vh - 100)) 100 100 &&
    { [ "$w" -gt "$screen_w" ] || [ "$h" -gt "$screen_h" ] || hs_logo_at $((w - 270)) $((h - 180)); }
}

# hs_install <deb> <scratch root>: the package's files, extracted as dpkg installs them; $hack is
# the installed hack.
hs_install() {
  [ -f "$1" ] || hk_fail "no package $1"
  mkdir -p "$2"
  dpkg-deb -x "$1" "$2"
  chmod 0755 "$2"
  hack=$2/$hk_hack_path
}

# hs_env <name>: a private state, config and runtime folder for one run of the installed hack,
# with its own audio capture ($hs_capture) and log ($hs_log).
hs_env() {
  local base=$hk_dir/$1
  mkdir -p "$base/state" "$base/home"
  mkdir -p -m 0700 "${hs_runtime:-$base/run}"
  hs_audio_home "$base/home" "$base/capture.raw"
  hs_capture=$base/capture.raw
  hs_log=$base/state/starvane/log.htm
  hs_vars=(HOME="$base/home" XDG_CONFIG_HOME="$base/home/.config" XDG_STATE_HOME="$base/state"
    XDG_RUNTIME_DIR="${hs_runtime:-$base/run}" PULSE_SERVER="unix:$base/no-server")
}

# What a test that found no music says: the capture's size, the log, the hack's errors.
hs_why_no_music() {
  echo "capture: $(stat -c %s "$1" 2>/dev/null || echo none) bytes; log: $(hs_log_text "$2"); errors: $(tail -c 400 "$3" 2>/dev/null)"
}
