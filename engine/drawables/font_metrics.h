// Glyph metrics of a bitmap font: rectangles, pen advances, the BYALPHA measuring of the visible
// width of each glyph, and the texture coordinates of the glyph quads. Portable.
#pragma once

#include <cstdint>

#include "font_description.h"

namespace vl {

// A glyph's rectangle in the font image (texels, y down) and the pen move before it is drawn.
struct FontGlyph {
  float left, top, right, bottom, disp;
};

struct FontMetrics {
  FontGlyph glyphs[256];
  int glyphWidth[256];  // pen advance after the glyph
  int lineHeight;       // line height; twice it per tab, a quarter of it per space
};

// Fills out from the description. When the description measures by alpha, rgba is the font
// texture (4 bytes per texel, texWidth x texHeight, top row first); rectangles reaching outside
// the texture are only scanned where they overlap it.
void BuildFontMetrics(const FontDescription& desc, const uint8_t* rgba, uint32_t texWidth,
                      uint32_t texHeight, FontMetrics& out);

// One glyph quad: texture coordinates of its corners, its size in pixels and the pen advance.
struct GlyphQuad {
  float s0, t0, s1, t1;
  float width, height;
  float advance;
};

// Cell `code` of a font image cut into a 16 x 16 grid (CVL_TEXT::Load). The quad is square,
// one cell width on each side.
GlyphQuad GridGlyphQuad(int code, uint32_t texWidth, uint32_t texHeight);

// The quad of a glyph of a described font (CVL_TEXT::LoadFromXML).
GlyphQuad RectGlyphQuad(const FontGlyph& glyph, int advance, uint32_t texWidth, uint32_t texHeight);

}  // namespace vl
