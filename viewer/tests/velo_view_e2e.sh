#!/usr/bin/env bash
# End-to-end: velo-view starts under Wine on one back end with a sky set of six coloured
# planes (and, on OpenGL, a lit cube model), shows the sky (read back from the X screen), shows
# the frame rate (window title; text pixels on OpenGL), and quits with exit code 0 when Escape
# is pressed.
#   velo_view_e2e.sh gl|d3d9 WINE_RUN VELO_VIEW_DIR PRESS_ESCAPE_EXE WORK_DIR
set -euo pipefail
backend=$1 wine_run=$2 view_dir=$3 press=$4 work=$5
. "$SV_WINE_DIR/env.sh"
fail() { echo "FAIL: $*" >&2; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# The sky set: each plane one colour (the OpenGL viewer faces the Back image, Direct3D 9 the
# Front one).
rm -rf "$work" && mkdir -p "$work/sky"
for plane in front:red back:lime left:blue right:yellow top:magenta bottom:cyan; do
  convert -size 64x64 "xc:${plane#*:}" "PNG32:$work/sky/${plane%%:*}.png"
done
cat >"$work/sky.xml" <<XML
<Sky><Desc type="Box" distance="100"/>
<FrontPlane texture="sky\\front.png"/><BackPlane texture="sky\\back.png"/>
<LeftPlane texture="sky\\left.png"/><RightPlane texture="sky\\right.png"/>
<TopPlane texture="sky\\top.png"/><BottomPlane texture="sky\\bottom.png"/></Sky>
XML
cat >"$work/cube.obj" <<OBJ
v -0.5 -0.5 -0.5
v 0.5 -0.5 -0.5
v 0.5 0.5 -0.5
v -0.5 0.5 -0.5
v -0.5 -0.5 0.5
v 0.5 -0.5 0.5
v 0.5 0.5 0.5
v -0.5 0.5 0.5
vn 0 0 -1
vn 0 0 1
vn 0 -1 0
vn 0 1 0
vn -1 0 0
vn 1 0 0
f 1//1 4//1 3//1
f 1//1 3//1 2//1
f 5//2 6//2 7//2
f 5//2 7//2 8//2
f 1//3 2//3 6//3
f 1//3 6//3 5//3
f 4//4 8//4 7//4
f 4//4 7//4 3//4
f 1//5 5//5 8//5
f 1//5 8//5 4//5
f 2//6 3//6 7//6
f 2//6 7//6 6//6
OBJ

case $backend in
  gl) args=(--gl --model cube.obj) name=OpenGL facing="0 255 0" ;;
  d3d9) args=(--d3d9) name="Direct3D 9" facing="255 0 0" ;;
  *) fail "back end $backend" ;;
esac
SV_TIMEOUT=60 "$wine_run" "$view_dir/velo-view.exe" "${args[@]}" --size 640x480 --spin 0 \
  --dir "Z:$work" --sky sky.xml >"$work/out.txt" 2>&1 &
pid=$!

# The title shows the rate once a second has passed: "velo-view - <back end> - N fps".
id="" title=""
for _ in $(seq 150); do
  kill -0 "$pid" 2>/dev/null || { cat "$work/out.txt" >&2; fail "velo-view ended early"; }
  line=$(xwininfo -root -tree 2>/dev/null | grep -E "\"velo-view - $name - [0-9]+ fps\"" | head -1 || true)
  if [ -n "$line" ]; then id=$(awk '{print $1}' <<<"$line"); title=$(sed -E 's/^[^"]*"([^"]*)".*/\1/' <<<"$line"); break; fi
  sleep 0.2
done
[ -n "$id" ] || fail "no window titled with the frame rate"
rate=$(sed -E 's/.* - ([0-9]+) fps/\1/' <<<"$title")
echo "title: $title"
[ "$rate" -gt 0 ] || fail "frame rate $rate"

# The picture: the plane in front fills the centre; on OpenGL the rate is printed top-left
# in white over it.
sleep 1
import -window "$id" "$work/shot.png"
pixel() { convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:; }
near() { # near "r g b" "r g b"
  local a=($1) b=($2) i
  for i in 0 1 2; do [ $(( ${a[$i]} > ${b[$i]} ? ${a[$i]} - ${b[$i]} : ${b[$i]} - ${a[$i]} )) -le 40 ] || return 1; done
}
# The shot holds the window frame: the 640 x 480 client area sits inside equal side and
# bottom borders, under the caption.
read -r w h < <(identify -format "%w %h\n" "$work/shot.png")
border=$(( (w - 640) / 2 )); top=$(( h - 480 - border ))
centre=$(pixel $((border + 320)) $((top + 240)))
echo "centre: $centre (window ${w}x${h}, client at $border,$top)"
if [ "$backend" = gl ]; then
  # The cube, 5 units ahead and lit in white, covers the centre: red and blue are up there.
  read -r r g b <<<"$centre"
  [ "$r" -gt 60 ] && [ "$b" -gt 60 ] || fail "centre $centre: no lit model"
else
  near "$centre" "$facing" || fail "centre $centre is not the facing plane ($facing)"
fi
for spot in "$((border + 40)) $((top + 240))" "$((border + 600)) $((top + 240))" "$((border + 320)) $((top + 440))"; do
  near "$(pixel $spot)" "$facing" || fail "pixel at $spot is $(pixel $spot)"
done
# Text pixels: red and blue rise above the plane's colour only where the white glyphs are
# (the Direct3D plane is red, so there blue alone tells).
textual=$(convert "$work/shot.png" -crop 120x40+$border+$top +repage -fx "g > 0.5 && b > 0.5" \
  -format "%[fx:int(mean*w*h)]" info:)
echo "text pixels: $textual"
if [ "$backend" = gl ]; then
  [ "$textual" -gt 30 ] || fail "no frame-rate text top-left"
else
  [ "$textual" -eq 0 ] || fail "text drawn on Direct3D 9"
fi

# Escape quits.
"$wine_run" "$press" velo-view || fail "could not press Escape"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "still running after Escape"
wait "$pid" && status=0 || status=$?
cat "$work/out.txt"
[ "$status" -eq 0 ] || fail "exit code $status"
echo "PASS: velo-view on $name"
