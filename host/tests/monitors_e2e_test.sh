#!/usr/bin/env bash
# Every monitor covered while the real saver runs: with iAll 0 the scene on the primary monitor
# and the others black, with iAll 1 (the default) the scene on every monitor. The test starts its own wide Xvfb screen and
# a copy of the harness's Wine prefix, and puts a stand-in libXinerama.so.1 first on
# LD_LIBRARY_PATH: with UseXRandR=N Wine's X11 driver takes the monitors from it, so one X screen
# becomes two or three monitors. An ordinary white window is put on every secondary monitor, the
# saver is started, and the X screen's pixels are read back per monitor area.
# Output (the pictures, the probe's lines): ./monitors_e2e_test in the test's working folder.
set -uo pipefail
# shellcheck source=tools/windows-path.sh
. "$(dirname "$0")/../../tools/windows-path.sh"
: "${SV_SOURCE_DIR:?}" "${SV_TEST_BIN_DIR:?}" "${SV_DIST_DIR:?}" "${SV_WINE_DIR:?}"
. "$SV_WINE_DIR/env.sh"
harness_prefix=$WINEPREFIX

out=$PWD/monitors_e2e_test
rm -rf "$out"
mkdir -p "$out/lib"
echo "output folder: $out"
failures=0
case_name=""
fail() { echo "FAIL [$case_name] $*"; failures=$((failures + 1)); }

cc -shared -fPIC -O2 -o "$out/lib/libXinerama.so.1" "$SV_SOURCE_DIR/tests/xinerama/xinerama_stub.c" ||
  { echo "cannot build the Xinerama stand-in"; exit 1; }

# --- a wide X screen of our own ---------------------------------------------------------------
screen_w=3584 screen_h=1024
xvfb_pid=""
for n in $(seq 150 220); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  # A white root: parts of the X screen outside every window show white, not black.
  Xvfb ":$n" -screen 0 "${screen_w}x${screen_h}x24" -wr -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
    export DISPLAY=":$n"
    break
  fi
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "could not start Xvfb"; exit 1; }

# --- a prefix of our own (a wineserver serves one display) ------------------------------------
cp -a "$harness_prefix" "$out/prefix"
rm -f "$out/prefix/.update-timestamp.lock"
export WINEPREFIX=$out/prefix
export LD_LIBRARY_PATH=$out/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
export SV_XINERAMA_HEADS=$out/heads.txt
export WINEPATH="$(sv_windows_path "$SV_DIST_DIR");$(sv_windows_path "$SV_TEST_BIN_DIR")"

saver_pid="" placer_pid=""
stop_file=$out/stop-placer
cleanup() {
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null
  [ -n "$placer_pid" ] && { touch "$stop_file"; sleep 0.5; kill "$placer_pid" 2>/dev/null; }
  wineserver -k 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  rm -rf "$out/prefix"
}
trap cleanup EXIT

win() { timeout --kill-after=5 "${SV_TIMEOUT:-60}" wine "$@" 2>/dev/null | tr -d '\r'; }
probe_exe=$(sv_windows_path "$SV_TEST_BIN_DIR/monitor_probe.exe")

install_win='C:\sv monitors'
mkdir -p "$WINEPREFIX/drive_c/sv monitors"
cp -a "$SV_DIST_DIR/." "$WINEPREFIX/drive_c/sv monitors/"
product='HKCU\Software\Korvath\Starvane Nimbus'
win reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null
win reg add "$product" /ve /d "$install_win" /f >/dev/null
win reg delete "$product\\Sets" /f >/dev/null
win reg add "$product\\Sets" /v iMus /t REG_DWORD /d 0 /f >/dev/null  # nothing to hear here
set_value() { win reg add "$product\\Sets" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null; }
set_value iAll 0  # the cases with black secondaries first

# --- pixels -----------------------------------------------------------------------------------
shot=$out/shot.rgb
grab() { import -display "$DISPLAY" -window root -depth 8 "rgb:$shot" 2>/dev/null; }
# region x y w h: prints "black=<share> white=<share> lit=<share>" of the area's pixels.
region() {
  python3 - "$shot" "$screen_w" "$@" <<'PY'
import sys
path, width, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:7])
data = open(path, 'rb').read()
black = white = lit = 0
for row in range(y, y + h):
    line = data[(row * width + x) * 3:(row * width + x + w) * 3]
    for i in range(0, len(line), 3):
        r, g, b = line[i], line[i + 1], line[i + 2]
        if r == g == b == 0:
            black += 1
        elif r == g == b == 255:
            white += 1
        if max(r, g, b) > 40:
            lit += 1
n = w * h
print("black=%.4f white=%.4f lit=%.4f" % (black / n, white / n, lit / n))
PY
}
share() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
at_least() { python3 -c "import sys; sys.exit(0 if float('$1') >= float('$2') else 1)"; }
# picture x y w h file: the area of the last grab as a PNG
picture() {
  python3 - "$shot" "$screen_w" "$@" <<'PY'
import struct, sys, zlib
path, width, x, y, w, h, png = sys.argv[1], *map(int, sys.argv[2:7]), sys.argv[7]
data = open(path, 'rb').read()
rows = b''.join(b'\0' + data[((y + r) * width + x) * 3:((y + r) * width + x + w) * 3]
                for r in range(h))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
with open(png, 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows, 6)) + chunk(b'IEND', b''))
PY
}

# --- one desktop ----------------------------------------------------------------------------
# heads: "x y w h" lines in X screen coordinates, the primary first. A new wineserver and
# desktop process read them.
use_heads() {
  printf '%s\n' "$@" >"$SV_XINERAMA_HEADS"
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  wineserver -p 2>/dev/null
}
probe_out=""
probe() { probe_out=$(win "$probe_exe" "$@"); echo "$probe_out" >>"$out/probe.log"; }
expect() {
  local line
  for line in "$@"; do grep -Fxq -- "$line" <<<"$probe_out" || fail "missing line: $line"; done
}
start_placer() {
  rm -f "$stop_file"
  : >"$out/placer.log"
  timeout --kill-after=5 120 wine "$probe_exe" place "until:$(sv_windows_path "$stop_file")" \
    >"$out/placer.log" 2>/dev/null &
  placer_pid=$!
  for _ in $(seq 150); do [ "$(grep -c '^placed' "$out/placer.log")" -ge "$1" ] && return; sleep 0.1; done
  fail "the ordinary windows were not placed"
}
stop_placer() {
  touch "$stop_file"
  wait "$placer_pid" 2>/dev/null
  placer_pid=""
}
start_saver() {
  SV_TIMEOUT=200 win "$install_win\\Starvane.scr" /s >/dev/null &
  saver_pid=$!
}
saver_ended_within() {  # seconds
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$saver_pid" 2>/dev/null || { wait "$saver_pid"; saver_pid=""; return 0; }
    sleep 0.1
  done
  return 1
}
# Pointer moves (walk:x,y,n) end the saver. Wine takes the X server's motion events in its own
# time and merges moves it has not read yet, so on a busy machine the saver can count fewer
# positions than a walk made: while it runs, the walk goes on further along, up to three times.
moves_end_saver() {
  local x y n more
  IFS=, read -r x y n <<<"${1#walk:}"
  probe "$1"
  for more in 1 2 3; do
    saver_ended_within 3 && return 0
    probe "walk:$((x + 4 * n * more)),$y,$n"
  done
  saver_ended_within 10
}
# area x y w h, X coordinates
expect_area() {  # name kind x y w h: kind white (the ordinary window), black (a cover), scene
  local name=$1 kind=$2 stats
  shift 2
  stats=$(region "$@")
  echo "$case_name: $name $kind? $stats" >>"$out/pixels.log"
  case $kind in
    white) at_least "$(share white "$stats")" 0.999 || fail "$name not the ordinary window: $stats" ;;
    black) [ "$(share black "$stats")" = 1.0000 ] || fail "$name not covered in black: $stats" ;;
    scene) at_least "$(share lit "$stats")" 0.001 && ! at_least "$(share white "$stats")" 0.5 ||
      fail "$name does not show the scene: $stats" ;;
  esac
}
wait_for_scene() {  # x y w h: until the scene draws there (start-up loads the data set)
  local stats
  for _ in $(seq 60); do
    grab
    stats=$(region "$@")
    at_least "$(share lit "$stats")" 0.001 && return 0
    sleep 0.5
  done
  return 1
}

# ---------------------------------------------------------------------------------------------
case_name="two monitors side by side; the pointer on the second ends the saver"
use_heads "0 0 1280 1024" "1280 0 1280 1024"
probe monitors
expect "monitor 0,0,1280x1024 primary=1" "monitor 1280,0,1280x1024 primary=0"
start_placer 1
grab
expect_area second white 1280 0 1280 1024
start_saver
probe covers:1
expect "cover 1280,0,1280x1024 topmost=1" "covers=1"
wait_for_scene 0 0 1280 1024 || fail "no scene on the primary monitor"
sleep 2
grab
picture 0 0 2560 1024 "$out/saver-on-two-monitors.png"
expect_area primary scene 0 0 1280 1024
expect_area second black 1280 0 1280 1024
# Three moves do not end it yet: the cursor stays hidden over the cover. Then five more.
probe walk:1500,400,3 cursor
expect "cursor=0"
moves_end_saver walk:1600,400,5 || fail "the saver did not end on the pointer's moves over the cover"
sleep 0.5
grab
expect_area second white 1280 0 1280 1024  # the covers are gone with the saver
stop_placer

# ---------------------------------------------------------------------------------------------
case_name="three monitors of two sizes, one left of the primary; a click on the left one ends"
use_heads "1024 0 1280 1024" "0 0 1024 768" "2304 0 1280 1024"
probe monitors
expect "monitor 0,0,1280x1024 primary=1" "monitor -1024,0,1024x768 primary=0" \
  "monitor 1280,0,1280x1024 primary=0"
start_placer 2
start_saver
probe covers:2
expect "cover -1024,0,1024x768 topmost=1" "cover 1280,0,1280x1024 topmost=1" "covers=2"
wait_for_scene 1024 0 1280 1024 || fail "no scene on the primary monitor"
sleep 2  # past the first six timer ticks, so that a click counts
grab
picture 0 0 "$screen_w" "$screen_h" "$out/saver-on-three-monitors.png"
expect_area primary scene 1024 0 1280 1024
expect_area left black 0 0 1024 768
expect_area right black 2304 0 1280 1024
probe click:-500,300
saver_ended_within 10 || fail "the saver did not end on a click on the left cover"
sleep 0.5
grab
expect_area left white 0 0 1024 768
expect_area right white 2304 0 1280 1024
stop_placer

# ---------------------------------------------------------------------------------------------
case_name="a monitor added while the saver runs is covered, one removed is uncovered"
use_heads "0 0 1280 1024" "1280 0 1280 1024"
start_placer 1
start_saver
probe covers:1
expect "cover 1280,0,1280x1024 topmost=1" "covers=1"
wait_for_scene 0 0 1280 1024 || fail "no scene on the primary monitor"
grab
expect_area "third (not yet a monitor)" white 2560 0 1024 768
printf '%s\n' "0 0 1280 1024" "1280 0 1280 1024" "2560 0 1024 768" >"$SV_XINERAMA_HEADS"
probe refresh monitors covers:2
expect "refresh=0" "monitor 2560,0,1024x768 primary=0" \
  "cover 1280,0,1280x1024 topmost=1" "cover 2560,0,1024x768 topmost=1" "covers=2"
sleep 1
grab
expect_area second black 1280 0 1280 1024
expect_area third black 2560 0 1024 768
printf '%s\n' "0 0 1280 1024" "1280 0 1280 1024" >"$SV_XINERAMA_HEADS"
probe refresh covers:1
expect "refresh=0" "cover 1280,0,1280x1024 topmost=1" "covers=1"
sleep 1
grab
expect_area second black 1280 0 1280 1024
expect_area "third (no longer a monitor)" white 2560 0 1024 768
kill -0 "$saver_pid" 2>/dev/null || fail "the saver ended on the display change"
moves_end_saver walk:1500,300,8 || fail "the saver did not end on the pointer's moves over the cover"
stop_placer

# --- the scene on every monitor (iAll 1) ---------------------------------------------------------
# The logo replaced by a magenta disc (diameter 100 in a 256x128 image, as big as the logo):
# drawn in each monitor's bottom-right corner, it stays round whatever the monitor's aspect.
disc_png=$WINEPREFIX/drive_c/sv\ monitors/data/logo.png
python3 - "$disc_png" <<'PY'
import struct, sys, zlib
w, h, d = 256, 128, 100
rows = b''
for y in range(h):
    rows += b'\0'
    for x in range(w):
        inside = (x + 0.5 - w / 2) ** 2 + (y + 0.5 - h / 2) ** 2 <= (d / 2) ** 2
        rows += bytes((255, 0, 255, 255) if inside else (0, 0, 0, 0))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
with open(sys.argv[1], 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows, 6)) + chunk(b'IEND', b''))
PY
# disc x y w h: the bounding box of the magenta pixels in the area, "disc=WxH at X,Y" (X screen)
disc() {
  python3 - "$shot" "$screen_w" "$@" <<'PY'
import sys
path, width, x0, y0, w, h = sys.argv[1], *map(int, sys.argv[2:7])
data = open(path, 'rb').read()
xs, ys = [], []
for y in range(y0, y0 + h):
    line = data[(y * width + x0) * 3:(y * width + x0 + w) * 3]
    for i in range(0, len(line), 3):
        r, g, b = line[i], line[i + 1], line[i + 2]
        if r > 200 and b > 200 and g < 60:
            xs.append(x0 + i // 3)
            ys.append(y)
if not xs:
    print("disc=none")
else:
    print("disc=%dx%d at %d,%d" % (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1, min(xs), min(ys)))
PY
}
# expect_round name x y w h: the monitor (X coordinates) shows the disc round, 100 pixels across,
# its image's top-left 270 and 180 pixels in from the monitor's bottom-right corner.
expect_round() {
  local name=$1 x=$2 y=$3 w=$4 h=$5 got
  got=$(disc $((x + w - 270)) $((y + h - 180)) 256 128)
  echo "$case_name: $name $got" >>"$out/pixels.log"
  local want_x=$((x + w - 270 + 78)) want_y=$((y + h - 180 + 14))
  python3 - "$got" "$want_x" "$want_y" <<'PY' || fail "$name: the disc is not round in its corner ($got)"
import re, sys
m = re.match(r"disc=(\d+)x(\d+) at (\d+),(\d+)", sys.argv[1])
if not m:
    sys.exit(1)
w, h, x, y = map(int, m.groups())
want_x, want_y = int(sys.argv[2]), int(sys.argv[3])
sys.exit(0 if abs(w - h) <= 2 and 96 <= w <= 104 and abs(x - want_x) <= 3 and abs(y - want_y) <= 3
         else 1)
PY
}
# capture_rate: bytes a second the audio capture grows by over two seconds
capture_size() { stat -c %s "$SV_AUDIO_CAPTURE" 2>/dev/null || echo 0; }
capture_rate() {
  local a b
  a=$(capture_size)
  sleep 2
  b=$(capture_size)
  echo $(((b - a) / 2))
}
set_value iAll 1

# every_monitor_case name iMod end-step heads...: the scene on each monitor (not black, the disc
# round in each corner), no covers; the end step (input over one monitor) ends the saver.
every_monitor_case() {
  case_name=$1
  local mode=$2 end_step=$3 head
  shift 3
  use_heads "$@"
  set_value iMod "$mode"
  start_saver
  probe covers:0
  expect "covers=0"
  local first=($1)
  wait_for_scene "${first[@]}" || fail "no scene on the primary monitor"
  sleep 2
  grab
  picture 0 0 "$screen_w" "$screen_h" "$out/every-monitor-$mode-$#.png"
  local n=0
  for head in "$@"; do
    n=$((n + 1))
    # shellcheck disable=SC2086
    expect_area "monitor $n" scene $head
    # shellcheck disable=SC2086
    expect_round "monitor $n" $head
  done
  # The views in the window's pixels (its corner is the X screen's here), the primary first.
  local views="" x y w h
  for head in "$@"; do
    read -r x y w h <<<"$head"
    views+="${views:+; }${w}x${h} at $x,$y"
  done
  grep -Fxq "Every monitor: $views" <(sed 's/<[^>]*>//g' "$WINEPREFIX/drive_c/sv monitors/log.htm" | tr -d '\r') ||
    fail "the log does not name the views [$views]: $(grep -a 'Every monitor' "$WINEPREFIX/drive_c/sv monitors/log.htm")"
  if [[ $end_step == walk:* ]]; then
    moves_end_saver "$end_step" || fail "the saver did not end on $end_step"
  else
    probe "$end_step"
    saver_ended_within 10 || fail "the saver did not end on $end_step"
  fi
}

every_monitor_case "every monitor, Direct3D 9: two of different sizes; the pointer on the second" \
  0 walk:1500,300,8 "0 0 1280 1024" "1280 0 1024 768"
every_monitor_case "every monitor, OpenGL: three, the primary in the middle; a click on the left" \
  1 click:-500,300 "1024 0 1280 1024" "0 0 1024 768" "2304 0 1280 1024"
every_monitor_case "every monitor, Direct3D 9: three; a click on the right one" \
  0 click:1800,500 "1024 0 1280 1024" "0 0 1024 768" "2304 0 1280 1024"
every_monitor_case "every monitor, OpenGL: two of different sizes; the pointer on the primary" \
  1 walk:300,300,8 "0 0 1280 1024" "1280 0 1024 768"

# The music once: with the scene on three monitors the capture grows as with one.
case_name="every monitor: one music stream"
set_value iMus 1
set_value iMod 0
use_heads "0 0 1280 1024"
start_saver
wait_for_scene 0 0 1280 1024 || fail "no scene on the one monitor"
sleep 1
one_rate=$(capture_rate)
moves_end_saver walk:300,300,8 || fail "the saver did not end"
use_heads "1024 0 1280 1024" "0 0 1024 768" "2304 0 1280 1024"
start_saver
wait_for_scene 1024 0 1280 1024 || fail "no scene on the primary monitor"
sleep 1
every_rate=$(capture_rate)
echo "$case_name: one monitor $one_rate B/s, three $every_rate B/s" >>"$out/pixels.log"
[ "$one_rate" -gt 0 ] || fail "no music captured with one monitor"
[ "$every_rate" -gt $((one_rate / 2)) ] && [ "$every_rate" -lt $((one_rate * 3 / 2)) ] ||
  fail "music with three monitors at $every_rate B/s, with one at $one_rate B/s"
moves_end_saver walk:1500,300,8 || fail "the saver did not end"
set_value iMus 0

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s); see $out"
  exit 1
fi
echo "all monitor cases passed; picture: $out/saver-on-two-monitors.png"
