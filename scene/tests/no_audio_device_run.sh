#!/usr/bin/env bash
# Runs one Windows test program under the harness's Wine on a machine without an audio device:
# the ALSA default names a sound card that does not exist, so Wine offers no waveOut device to
# the program and to every process it starts.
#   no_audio_device_run.sh <program.exe> [arguments...]
set -euo pipefail
# shellcheck source=tools/windows-path.sh
. "$(dirname "$0")/../../tools/windows-path.sh"
program=$1
shift
wine_dir=${SV_WINE_DIR:?}
[ -f "$wine_dir/env.sh" ] || { echo "no_audio_device_run: harness not started (tools/wine-env start)" >&2; exit 125; }
# shellcheck disable=SC1091
. "$wine_dir/env.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/sv-no-audio.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/alsa"
printf 'pcm.!default { type hw card 97 }\nctl.!default { type hw card 97 }\n' >"$work/alsa/asoundrc"
export XDG_CONFIG_HOME=$work
dist=${SV_DIST_DIR:?}
bin=${SV_TEST_BIN_DIR:?}
export WINEPATH="$(sv_windows_path "$dist");$(sv_windows_path "$bin")"
timeout --kill-after=10 "${SV_TIMEOUT:-240}" wine "$program" "$@"
