# fixtures.sh — sourced by the capture scripts (capture_run.sh under Wine, capture_run_alsa.sh
# natively): the ALSA set-ups of the playback tests, their sound fixtures, and a loopback web
# server for them.

# sv_alsa_capture <asoundrc> <capture file>: the default PCM is a "file" PCM over "null" that
# writes raw S16_LE stereo to the capture file.
sv_alsa_capture() {
  cat >"$1" <<ALSA
pcm.!default {
  type file
  slave.pcm "null"
  file "$2"
  format "raw"
}
ALSA
}

# sv_alsa_no_card <asoundrc>: the default names a sound card that does not exist.
sv_alsa_no_card() {
  printf 'pcm.!default { type hw card 97 }\nctl.!default { type hw card 97 }\n' >"$1"
}

# sv_audio_fixtures <folder>: a tone sweep with a steady partial (distinctive enough to align),
# as WAVE and as MP3 at several MPEG versions, each with an independent reference decode (lame's
# own decoder, not the platform codec that the library uses); damaged variants.
sv_audio_fixtures() {
  local fx=$1 size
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
}

# A local web server for the URL streams (loopback only), serving <folder>: sets
# sv_audio_server (its pid, for the caller to end) and sv_audio_port.
sv_audio_serve() {
  local folder=$1
  sv_audio_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
  python3 -m http.server "$sv_audio_port" --bind 127.0.0.1 --directory "$folder" >/dev/null 2>&1 &
  sv_audio_server=$!
  for _ in $(seq 50); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $sv_audio_port), 0.2)" 2>/dev/null && break
    sleep 0.1
  done
}
