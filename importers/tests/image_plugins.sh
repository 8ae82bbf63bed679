#!/bin/sh
# Decoding and encoding fidelity of our image plug-ins against an independent codec: ImageMagick
# writes the test files and their raw pixels here, the test program (under Wine, or natively)
# decodes them through KorPlugInC and the platform's importer and exports images through its
# exporter, and ImageMagick reads the exported files back.
#   image_plugins.sh <runner: wine-run, or env natively> <test program> <work folder>
set -eu
run=$1 exe=$2 dir=$3
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"

# A 37 x 23 picture with detail in every channel (odd width: padded rows in some formats).
convert -size 37x23 -seed 7 plasma:fractal -depth 8 PNG24:pattern.png
convert pattern.png -depth 8 rgb:pattern.rgb
# The same with an alpha ramp.
convert pattern.png \( -size 37x23 gradient:white-black \) -alpha off -compose copy_opacity \
  -composite -depth 8 PNG32:alpha.png
convert alpha.png -depth 8 rgba:alpha.rgba
convert pattern.png -colorspace gray -depth 8 PNG8:gray.png
convert gray.png -depth 8 rgb:gray.rgb
convert pattern.png -interlace PNG PNG24:interlaced.png
# 16 bits per channel, with detail in the lower byte.
convert -size 37x23 -seed 11 plasma:fractal -depth 16 PNG48:deep.png
convert deep.png -depth 8 rgb:deep.rgb
# Lossy and palette formats: ImageMagick's own reading of each file is the reference.
convert pattern.png -quality 92 -sampling-factor 1x1 pattern.jpg
convert pattern.jpg -depth 8 rgb:pattern_jpg.rgb
cp pattern.jpg SHOT.JPG
convert pattern.png BMP3:pattern.bmp
convert pattern.png -compress none pattern.tif
convert pattern.png pattern.gif
convert pattern.gif -depth 8 rgb:pattern_gif.rgb
convert -size 8x8 xc:red -alpha set -fill none -draw "color 0,0 reset" \
  -fill red -draw "rectangle 4,0 7,7" transparent.gif
convert transparent.gif PNG8:transparent.png

# Damaged files: truncated, wrong contents under the right name, absurd declared sizes.
size=$(stat -c %s pattern.png)
head -c $((size / 2)) pattern.png > truncated.png
head -c 300 pattern.jpg > truncated.jpg
printf 'this is not an image at all, only text' > text.png
cp pattern.jpg jpeg_named.gif  # a JPEG under a GIF name: decoded by its contents or refused
cp pattern.jpg jpeg_named.png

SV_PIC_IMAGES=$dir "$run" "$exe"

# What the exporter wrote, read back by ImageMagick, against the pixels the test saved. The test
# asked for "exported_N.PNG": the file is named so where names keep their case, else ".png".
for depth in 24 8 32; do
  exported=$(ls exported_$depth.[pP][nN][gG])
  format=rgb
  [ "$depth" = 32 ] && format=rgba
  convert "$exported" -depth 8 $format:readback_$depth.$format
  cmp readback_$depth.$format exported_$depth.$format
done
echo "exported PNGs read back identical by ImageMagick"
