#!/usr/bin/env bash
# Runs one native test program with an audio device of its own: ALSA's default PCM is a "file"
# PCM over "null" writing raw S16_LE stereo to a private capture file, so tests running side by
# side never share one (the ALSA set-up that tools/wine-env gives Wine). Makes the sound
# fixtures first (sox, lame) and serves them over http.
#   capture_run_alsa.sh [--no-device | --no-server] <program> [arguments...]
# The program sees SV_AUDIO_CAPTURE (capture file), SV_AUDIO_FIXTURES (folder of the files)
# and SV_AUDIO_HTTP (http://127.0.0.1:port/ serving that folder).
# --no-device: the default names a sound card that does not exist.
# --no-server: the default is PulseAudio's PCM with no server to reach (a desktop whose sound
# server is not running).
set -euo pipefail
# shellcheck source=audio/tests/fixtures.sh
. "$(dirname "$0")/fixtures.sh"
mode=capture
case ${1:-} in
  --no-device) mode=no-device; shift ;;
  --no-server) mode=no-server; shift ;;
esac
program=$1; shift

work=$(mktemp -d "${TMPDIR:-/tmp}/sv-audio.XXXXXX")
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# ALSA reads $XDG_CONFIG_HOME/alsa/asoundrc and ~/.asoundrc: both are private here.
mkdir -p "$work/xdg/alsa" "$work/home" "$work/fx"
case $mode in
  no-device)
    sv_alsa_no_card "$work/xdg/alsa/asoundrc" ;;
  no-server)
    printf 'pcm.!default { type pulse server "unix:%s/no-server" }\n' "$work" >"$work/xdg/alsa/asoundrc" ;;
  *)
    sv_alsa_capture "$work/xdg/alsa/asoundrc" "$work/capture.raw" ;;
esac

sv_audio_fixtures "$work/fx"
sv_audio_serve "$work/fx"
server=$sv_audio_server

export XDG_CONFIG_HOME=$work/xdg HOME=$work/home
# No sound server is started on demand for the PulseAudio PCM.
export PULSE_SERVER="unix:$work/no-server"
export SV_AUDIO_CAPTURE=$work/capture.raw
export SV_AUDIO_FIXTURES=$work/fx
export SV_AUDIO_HTTP="http://127.0.0.1:$sv_audio_port/"
timeout --kill-after=10 "${SV_TIMEOUT:-240}" "$program" "$@"
