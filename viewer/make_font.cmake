# Makes velo-view's bitmap font: DejaVu Sans (Debian's fonts-dejavu-core, Bitstream Vera
# licence, which allows rasterising and shipping) drawn white on transparent by ImageMagick into a
# 256 x 256 image of 16 x 16 cells, codes 33..126 and 161..255 (Latin-1), and the font
# description that places each glyph in its cell and has the engine measure its width by alpha.
#
#   cmake -DCONVERT=<convert> -DFONT=<.ttf> -DOUT=<folder> -P make_font.cmake
# writes <folder>/font.png (without the time chunks ImageMagick adds) and <folder>/font.xml.
foreach(var CONVERT FONT OUT)
  if(NOT ${var})
    message(FATAL_ERROR "make_font.cmake: ${var} not set")
  endif()
endforeach()

set(cell 16)
set(pointSize 12)
set(baseline 12)  # pixels from a cell's top to the text baseline
set(minInk 96)    # least alpha that counts as ink when measuring

set(codes "")
foreach(code RANGE 33 126)
  list(APPEND codes ${code})
endforeach()
foreach(code RANGE 161 255)
  list(APPEND codes ${code})
endforeach()

set(drawing "")
set(characters "")
foreach(code IN LISTS codes)
  math(EXPR row "${code} / 16")
  math(EXPR col "${code} % 16")
  math(EXPR x "${col} * ${cell}")
  math(EXPR y "${row} * ${cell}")
  math(EXPR penX "${x} + 2")
  math(EXPR penY "${y} + ${baseline}")
  # The character as UTF-8 for ImageMagick; quote and backslash escaped for its draw language.
  string(ASCII ${code} ch)
  if(code GREATER 127)
    math(EXPR b1 "192 + (${code} >> 6)")
    math(EXPR b2 "128 + (${code} & 63)")
    string(ASCII ${b1} ${b2} ch)
  elseif(code EQUAL 34 OR code EQUAL 92)
    set(ch "\\${ch}")
  endif()
  string(APPEND drawing "text ${penX},${penY} \"${ch}\"\n")
  string(APPEND characters
    "  <character key=\"${code}\"><x>${x}</x><y>${y}</y><width>${cell}</width><height>${cell}</height></character>\n")
endforeach()

file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${CONVERT} -size 256x256 xc:none -font ${FONT} -pointsize ${pointSize} -fill white
          -draw "${drawing}" -define png:exclude-chunks=date,time PNG32:${OUT}/font.png
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "make_font.cmake: ImageMagick failed: ${errors}")
endif()
file(WRITE ${OUT}/font.xml
  "<?xml version=\"1.0\"?>\n"
  "<!-- velo-view's font: DejaVu Sans 12 pt in 16 x 16 cells, widths measured by alpha. -->\n"
  "<fontMetrics file=\"font.png\" mode=\"AUTO\" method=\"BYALPHA\" minvalue=\"${minInk}\">\n"
  "${characters}"
  "</fontMetrics>\n")
