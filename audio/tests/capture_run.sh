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
# shellcheck source=audio/tests/fixtures.sh
. "$(dirname "$0")/fixtures.sh"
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
  sv_alsa_no_card "$work/xdg/alsa/asoundrc"
else
  sv_alsa_capture "$work/xdg/alsa/asoundrc" "$work/capture.raw"
fi

sv_audio_fixtures "$work/fx"
fx=$work/fx
sv_audio_serve "$fx"
server=$sv_audio_server
port=$sv_audio_port

export XDG_CONFIG_HOME=$work/xdg
export SV_AUDIO_CAPTURE; SV_AUDIO_CAPTURE=$(sv_windows_path "$work/capture.raw")
export SV_AUDIO_FIXTURES; SV_AUDIO_FIXTURES=$(sv_windows_path "$fx")
export SV_AUDIO_HTTP="http://127.0.0.1:$port/"
dist=${SV_DIST_DIR:?}
bin=${SV_TEST_BIN_DIR:?}
export WINEPATH="$(sv_windows_path "$dist");$(sv_windows_path "$bin")"
timeout --kill-after=10 "${SV_TIMEOUT:-240}" wine "$program" "$@"
