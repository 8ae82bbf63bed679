#!/usr/bin/env bash
# One hack per monitor: two hacks on two windows of one user both draw, and only one of them is
# handed music (the lock in $XDG_RUNTIME_DIR); the lock goes with the process that held it, so
# the next hack plays again; --no-music takes no lock. With the recording scene.
#   hack_instances_test.sh <hack> <recording scene .so> <hack_test_window>
set -euo pipefail
. "$(dirname "$0")/hack_test_lib.sh"
hack_bin=$1 scene_so=$2 test_window=$3
hk_work
hk_tree "$hk_dir/root" "$hack_bin" "$scene_so"
mkdir -m 0700 "$hk_dir/run"
export SV_TEST_SCENE_LOG=$hk_dir/calls.log XDG_RUNTIME_DIR=$hk_dir/run
export ASAN_OPTIONS=detect_leaks=0

hk_window "$test_window" left 400 300 0 0
left=$hk_win
hk_window "$test_window" right 400 300 400 0
right=$hk_win

# music_of <pid>: the iMus the scene of that process was handed.
music_of() { sed -n "s/^$1 PluginSetSettings.* iMus=\([0-9]\).*/\1/p" "$SV_TEST_SCENE_LOG"; }
first_frame() { [ "$(grep -c 'PluginExecute first' "$SV_TEST_SCENE_LOG")" -ge "$1" ]; }

: >"$SV_TEST_SCENE_LOG"
hk_start "$hk_dir/a" "$hack" --window-id "$left"
a=$hk_pid
hk_start "$hk_dir/b" "$hack" --window-id "$right"
b=$hk_pid
hk_wait 20 first_frame 2 || hk_fail "two hacks: not both drew; $(cat "$SV_TEST_SCENE_LOG")"
hk_is_scene_colour "$left" 200 150 || hk_fail "the left window is not drawn"
hk_is_scene_colour "$right" 200 150 || hk_fail "the right window is not drawn"
[ "$(music_of "$a")$(music_of "$b")" = 10 ] || [ "$(music_of "$a")$(music_of "$b")" = 01 ] ||
  hk_fail "music handed to: first $(music_of "$a"), second $(music_of "$b") (one of them expected)"
[ -f "$XDG_RUNTIME_DIR/starvane-music.lock" ] || hk_fail "no lock file in XDG_RUNTIME_DIR"
hk_ok "two hacks draw; music for one (first $(music_of "$a"), second $(music_of "$b"))"

# The player ends (even killed, as a crash would): the lock is free for the next hack.
if [ "$(music_of "$a")" = 1 ]; then player=$a silent=$b; else player=$b silent=$a; fi
kill -KILL "$player"
wait "$player" 2>/dev/null || true
hk_start "$hk_dir/c" "$hack" --window-id "$left"
c=$hk_pid
hk_wait 20 first_frame 3 || hk_fail "third hack: no frame"
[ "$(music_of "$c")" = 1 ] || hk_fail "after the player ended the next hack got no music"
hk_ok "the lock goes with its process: the next hack plays"

# --no-music takes no lock: with it running, a hack with music still gets it.
hk_stop "$c" TERM
hk_stop "$silent" TERM
: >"$SV_TEST_SCENE_LOG"
hk_start "$hk_dir/d" "$hack" --window-id "$left" --no-music
d=$hk_pid
hk_wait 20 first_frame 1 || hk_fail "--no-music hack: no frame"
hk_start "$hk_dir/e" "$hack" --window-id "$right"
e=$hk_pid
hk_wait 20 first_frame 2 || hk_fail "hack beside --no-music: no frame"
[ "$(music_of "$d")$(music_of "$e")" = 01 ] ||
  hk_fail "--no-music beside music: got $(music_of "$d") and $(music_of "$e")"
hk_stop "$d" TERM
hk_stop "$e" TERM
hk_ok "--no-music takes no lock"

# Without XDG_RUNTIME_DIR the lock lives in a private folder of the user under /tmp.
: >"$SV_TEST_SCENE_LOG"
env -u XDG_RUNTIME_DIR "$hack" --window-id "$left" >/dev/null 2>&1 &
f=$!
hk_pids+=("$f")
hk_wait 20 first_frame 1 || hk_fail "no XDG_RUNTIME_DIR: no frame"
[ "$(music_of "$f")" = 1 ] || hk_fail "no XDG_RUNTIME_DIR: no music"
folder=/tmp/starvane-$(id -u)
[ "$(stat -c %a "$folder")" = 700 ] || hk_fail "$folder is not private"
hk_stop "$f" TERM
hk_ok "without XDG_RUNTIME_DIR: the lock in $folder (mode 700)"
