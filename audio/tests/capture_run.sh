#!/usr/bin/env bash
# Runs one Windows test program under the harness's Wine with an audio device of its own: an
# ALSA "file" PCM writing raw S16_LE stereo to a private capture file, so tests running side by
# side never share one. Makes the sound fixtures first (sox, lame) and serves them over http.
#   capture_run.sh [--no-device] <program.exe> [arguments...]
# The program sees SV_AUDIO_CAPTURE (capture file), SV_AUDIO_FIXTURES (folder of the files)
# and SV_AUDIO_HTTP (http://127.0.0.1:port/ serving that folder), as Windows paths.
# --no-device: the ALSA default names a card that does not exist: Wine has no waveOut device.
set -euo pipefail
# shellcheck source=tools/windows-path.sh
. "$(dirname "$0")/../../tools/windows-path.sh"
no_device=0
if [ "${1:-}" = --no-device ]; then no_device=1; shift; fi
program=$1; shift
wine_dir=${SV_WINE_DIR:?}
[ -f "$wine_dir/env.sh" ] || { echo "capture_run: harness not started (tools/wine-env start)" >&2; exit 125; }
# shellcheck disable=SC1091
. "$wine_dir/env.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/sv-audio.XXXXXX")
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/xdg/alsa" "$work/fx"
if [ "$no_device" = 1 ]; then
  printf 'pcm.!default { type hw card 97 }\nctl.!default { type hw card 97 }\n' >"$work/xdg/alsa/asoundrc"
else
  cat >"$work/xdg/alsa/asoundrc" <<ALSA
pcm.!default {
  type file
  slave.pcm "null"
  file "$work/capture.raw"
  format "raw"
}
ALSA
fi

# Fixtures: a tone sweep with a steady partial (distinctive enough to align), as WAVE and as
# MP3 at several MPEG versions, each with an independent reference decode (lame's own decoder,
# not the ACM codec that bass.dll uses); damaged variants.
fx=$work/fx
sox -q -n -r 44100 -c 2 -b 16 "$fx/sweep.wav" synth 2.5 sine 300-1500 sine 660 gain -6
lame --silent -b 160 "$fx/sweep.wav" "$fx/sweep.mp3"
lame --silent --decode "$fx/sweep.mp3" "$fx/sweep_ref.wav"
sox -q -n -r 44100 -c 2 -b 16 "$fx/tone44.wav" synth 1.5 sine 440 gain -6
sox -q -n -r 22050 -c 1 -b 8 "$fx/tone22_8bit.wav" synth 1.5 sine 440 gain -6
sox -q -n -r 48000 -c 1 -b 16 "$fx/tone48_mono.wav" synth 1.5 sine 440 gain -6
lame --silent -b 64 -m m --resample 22.05 "$fx/tone44.wav" "$fx/tone_mpeg2.mp3"
lame --silent -b 32 -m m --resample 11.025 "$fx/tone44.wav" "$fx/tone_mpeg25.mp3"
lame --silent -b 8 -m m --resample 8 "$fx/tone44.wav" "$fx/tone_8k.mp3"
lame --silent -V 4 "$fx/tone44.wav" "$fx/tone_vbr.mp3"
lame --silent -b 320 --resample 48 --tt "Starvane" --ta "test" --add-id3v2 "$fx/tone44.wav" "$fx/tone_id3.mp3"
cp "$fx/tone_id3.mp3" "$fx/tone_id3.dat"   # content decides, not the extension
size=$(stat -c %s "$fx/sweep.mp3")
head -c $((size / 2 + 77)) "$fx/sweep.mp3" >"$fx/truncated.mp3"
head -c 700 "$fx/sweep.mp3" >"$fx/stub.mp3"
awk 'BEGIN { srand(7); for (i = 0; i < 40000; i++) printf "%c", int(rand() * 256) }' >"$fx/garbage.bin" 2>/dev/null \
  || head -c 40000 /dev/urandom >"$fx/garbage.bin"
: >"$fx/empty.mp3"

# A local web server for the URL streams (loopback only).
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$fx" >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
  sleep 0.1
done

export XDG_CONFIG_HOME=$work/xdg
export SV_AUDIO_CAPTURE; SV_AUDIO_CAPTURE=$(sv_windows_path "$work/capture.raw")
export SV_AUDIO_FIXTURES; SV_AUDIO_FIXTURES=$(sv_windows_path "$fx")
export SV_AUDIO_HTTP="http://127.0.0.1:$port/"
dist=${SV_DIST_DIR:?}
bin=${SV_TEST_BIN_DIR:?}
export WINEPATH="$(sv_windows_path "$dist");$(sv_windows_path "$bin")"
timeout --kill-after=10 "${SV_TIMEOUT:-240}" wine "$program" "$@"
