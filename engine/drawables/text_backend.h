// text_backend.h - what CVL_TEXT asks of the back end chosen at Init (internal). Only OpenGL
// draws text: the Direct3D 9 table has none, and text.cpp then answers VL_ERR_NO_BACKEND.
#pragma once

#include "vl_text.h"

namespace vl {
struct TextOps {
  // 256 display lists for a font image cut into a 16 x 16 grid.
  void (*buildGridLists)(CVL_TEXT& text);
  // 256 display lists from the glyph rectangles and advances of a described font.
  void (*buildGlyphLists)(CVL_TEXT& text);
  // Draws an already formatted text in its own screen-space projection.
  void (*print)(const CVL_TEXT& text, float x, float y, float width, float height,
                const char* chars);
};
}  // namespace vl

namespace text_gl {
extern const vl::TextOps kOps;
}
