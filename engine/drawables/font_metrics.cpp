// Glyph metrics of bitmap fonts; see font_metrics.h.
#include "font_metrics.h"

#include <algorithm>
#include <cstring>

namespace vl {

namespace {

// Truncates a rectangle edge to an integer; edges beyond +-2^30 are held there, so that the
// conversion and the sums below stay defined.
int64_t Edge(float value) {
  const float limit = 1073741824.0f;
  return static_cast<int64_t>(std::max(-limit, std::min(value, limit)));
}

// Measures the ink of one glyph's rectangle and updates its advance, lead-in and the font's
// line height. The scan starts from an inverted box so that a rectangle without ink gives an
// advance of 2 - width, which is then raised to 1.
void MeasureGlyph(FontGlyph& glyph, int& advance, int& lineHeight, const uint8_t* rgba,
                  uint32_t texWidth, uint32_t texHeight, int threshold) {
  const int64_t left = Edge(glyph.left), right = Edge(glyph.right);
  const int64_t top = Edge(glyph.top), bottom = Edge(glyph.bottom);
  int64_t leastCol = right, greatestCol = left, leastRow = bottom, greatestRow = top;
  // Only the part of the rectangle that lies inside the texture is read.
  const int64_t rowBegin = std::max<int64_t>(top, 0), rowEnd = std::min<int64_t>(bottom, texHeight);
  const int64_t colBegin = std::max<int64_t>(left, 0), colEnd = std::min<int64_t>(right, texWidth);
  for (int64_t row = rowBegin; row < rowEnd; ++row) {
    const uint8_t* texel =
        rgba + (static_cast<size_t>(row) * texWidth + static_cast<size_t>(colBegin)) * 4;
    for (int64_t col = colBegin; col < colEnd; ++col, texel += 4) {
      if (texel[3] < threshold) continue;
      leastCol = std::min(leastCol, col);
      greatestCol = std::max(greatestCol, col);
      leastRow = std::min(leastRow, row);
      greatestRow = std::max(greatestRow, row);
    }
  }
  const int64_t inkWidth = greatestCol - leastCol + 2;
  if (inkWidth <= 0) {
    advance = 1;
    return;
  }
  advance = static_cast<int>(std::min<int64_t>(inkWidth, INT32_MAX));
  glyph.disp = 1.0f;
  lineHeight = static_cast<int>(
      std::max<int64_t>(lineHeight, std::min<int64_t>(greatestRow - leastRow, INT32_MAX)));
}

}  // namespace

void BuildFontMetrics(const FontDescription& desc, const uint8_t* rgba, uint32_t texWidth,
                      uint32_t texHeight, FontMetrics& out) {
  std::memset(&out, 0, sizeof out);
  const bool measure = desc.measureByAlpha && rgba;
  for (const FontGlyphSpec& entry : desc.glyphs) {
    FontGlyph& glyph = out.glyphs[entry.code];
    // Sums in 64 bits: a rectangle near the int limits must not overflow.
    glyph.left = static_cast<float>(entry.x);
    glyph.top = static_cast<float>(entry.y);
    glyph.right = static_cast<float>(static_cast<int64_t>(entry.x) + entry.width);
    glyph.bottom = static_cast<float>(static_cast<int64_t>(entry.y) + entry.height);
    glyph.disp = 0.0f;
    out.glyphWidth[entry.code] = entry.width;
    if (measure)
      MeasureGlyph(glyph, out.glyphWidth[entry.code], out.lineHeight, rgba, texWidth, texHeight,
                   desc.inkThreshold);
  }
}

GlyphQuad GridGlyphQuad(int code, uint32_t texWidth, uint32_t texHeight) {
  const int cellWidth = static_cast<int>(texWidth / 16),
            cellHeight = static_cast<int>(texHeight / 16);
  const int row = code / 16, col = code % 16;
  const int x0 = col * cellWidth, x1 = (col + 1) * cellWidth - 1;
  const int y0 = row * cellHeight, y1 = y0 + cellHeight - 1;
  const float w = static_cast<float>(texWidth ? texWidth : 1);
  const float h = static_cast<float>(texHeight ? texHeight : 1);
  GlyphQuad quad;
  quad.s0 = static_cast<float>(x0) / w;
  quad.s1 = std::min(static_cast<float>(x1) / w, 1.0f);
  quad.t0 = static_cast<float>(y0) / h;
  quad.t1 = std::min(static_cast<float>(y1) / h, 1.0f);
  quad.width = quad.height = quad.advance = static_cast<float>(cellWidth);
  return quad;
}

GlyphQuad RectGlyphQuad(const FontGlyph& glyph, int advance, uint32_t texWidth,
                        uint32_t texHeight) {
  const float w = static_cast<float>(texWidth ? texWidth : 1);
  const float h = static_cast<float>(texHeight ? texHeight : 1);
  GlyphQuad quad;
  quad.s0 = glyph.left / w;
  quad.t0 = glyph.top / h;
  quad.s1 = std::min(glyph.right / w, 1.0f);
  quad.t1 = std::min(glyph.bottom / h, 1.0f);
  quad.width = static_cast<float>(Edge(glyph.right - glyph.left));
  quad.height = static_cast<float>(Edge(glyph.bottom - glyph.top));
  quad.advance = static_cast<float>(advance);
  return quad;
}

}  // namespace vl
