// text_backend.h - the OpenGL half of CVL_TEXT (internal). text.cpp tests the mode word once
// per operation; Direct3D 9 has no text, so there is no second half.
#pragma once

#include "vl_text.h"

namespace text_gl {
// 256 display lists for a font image cut into a 16 x 16 grid.
void BuildGridLists(CVL_TEXT& text);
// 256 display lists from the glyph rectangles and advances of a described font.
void BuildGlyphLists(CVL_TEXT& text);
// Draws an already formatted text in its own screen-space projection.
void Print(const CVL_TEXT& text, float x, float y, float width, float height, const char* chars);
}  // namespace text_gl
