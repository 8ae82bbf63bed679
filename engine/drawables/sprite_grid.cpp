// sprite_grid.cpp - anchors, frame cells and texture coordinates of sprites.
#include "sprite_grid.h"

namespace vl {

// Sums of pixel offsets are formed wide and stored as the 32-bit values a RECT holds.
static int32_t Offset(int64_t a, int64_t b) { return static_cast<int32_t>(a + b); }

// Coordinates pushed past an edge are pinned to it, so 1.28 becomes 1 and -0.4 becomes 0.
static float ClampUnit(float value) {
  if (value < 0.0f) return 0.0f;
  if (value > 1.0f) return 1.0f;
  return value;
}

SpriteRect SpriteAnchorRect(unsigned w, unsigned h, int anchor) {
  // The halves are divided as unsigned and then held signed and wide, so negating them below
  // cannot wrap. A width of 5 gives hw 2 and a centred quad from -2 to 2.
  const int64_t fw = w, fh = h, hw = w / 2, hh = h / 2;
  int64_t left = 0, top = 0;  // offset of the quad's top-left from the drawing position
  int64_t right = fw, bottom = fh;
  // Each case overwrites only the axes that differ from top-left; anchor 1, for instance, keeps
  // top 0 and bottom fh.
  switch (anchor) {
    case 1:
      left = -hw;
      right = hw;
      break;
    case 2:
      left = -fw;
      right = 0;
      break;
    case 3:
      top = -hh;
      bottom = hh;
      break;
    case 4:
      left = -hw;
      right = hw;
      top = -hh;
      bottom = hh;
      break;
    case 5:
      left = -fw;
      right = 0;
      top = -hh;
      bottom = hh;
      break;
    case 6:
      top = -fh;
      bottom = 0;
      break;
    case 7:
      left = -hw;
      right = hw;
      top = -fh;
      bottom = 0;
      break;
    case 8:
      left = -fw;
      right = 0;
      top = -fh;
      bottom = 0;
      break;
    default:
      break;  // 0 and anything unknown: top-left
  }
  return {Offset(left, 0), Offset(top, 0), Offset(right, 0), Offset(bottom, 0)};
}

// Both w and h must be non-zero. A frame larger than the texture gives 0 columns or rows, which
// SpriteGridHolds then refuses for any count above 0.
SpriteGrid SpriteGridOf(unsigned textureWidth, unsigned textureHeight, unsigned w, unsigned h) {
  return {textureWidth / w, textureHeight / h};
}

bool SpriteGridHolds(const SpriteGrid& grid, int count) {
  // The 64-bit product cannot wrap. A negative count converts to a value larger than any product,
  // so it is refused too.
  return static_cast<uint64_t>(grid.columns) * grid.rows >= static_cast<uint64_t>(count);
}

// Needs at least one column, since it divides by that number. With 4 columns, frame 9 lands in
// column 1 of row 2.
SpriteCell SpriteCellOf(const SpriteGrid& grid, int frame) {
  const unsigned index = static_cast<unsigned>(frame);
  return {index % grid.columns, index / grid.columns};
}

SpriteRect SpriteCellRectInclusive(const SpriteCell& cell, unsigned w, unsigned h) {
  const int64_t left = int64_t(cell.column) * w, top = int64_t(cell.row) * h;
  return {Offset(left, 0), Offset(top, 0), Offset(left, int64_t(w) - 1),
          Offset(top, int64_t(h) - 1)};
}

SpriteRect SpriteCellRectExclusive(const SpriteCell& cell, unsigned w, unsigned h) {
  const int64_t left = int64_t(cell.column) * w, top = int64_t(cell.row) * h;
  return {Offset(left, 0), Offset(top, 0), Offset(left, w), Offset(top, h)};
}

// The far edge is the near edge of the next cell, not the inclusive pixel: column 1 of 64-pixel
// cells in a 256-pixel texture spans 0.25 to 0.5.
SpriteTexCoords SpriteCellTexCoords(const SpriteCell& cell, unsigned w, unsigned h,
                                    unsigned textureWidth, unsigned textureHeight) {
  const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
  return {ClampUnit(static_cast<float>(uint64_t(cell.column) * w) / tw),
          ClampUnit(static_cast<float>(uint64_t(cell.row) * h) / th),
          ClampUnit(static_cast<float>(uint64_t(cell.column + 1) * w) / tw),
          ClampUnit(static_cast<float>(uint64_t(cell.row + 1) * h) / th)};
}

// The sums are signed, so a part may start before its cell: 192 - 300 gives -108, which clamps to
// 0.
SpriteTexCoords SpritePartTexCoords(int32_t cellLeft, int32_t cellTop, const SpriteRect& part,
                                    unsigned textureWidth, unsigned textureHeight) {
  const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
  return {ClampUnit(static_cast<float>(int64_t(cellLeft) + part.left) / tw),
          ClampUnit(static_cast<float>(int64_t(cellTop) + part.top) / th),
          ClampUnit(static_cast<float>(int64_t(cellLeft) + part.right) / tw),
          ClampUnit(static_cast<float>(int64_t(cellTop) + part.bottom) / th)};
}

// Only the anchor's top-left is used; the size comes from the part. Anchor corner (-32, -16) with
// part (8, 4, 24, 20) gives (-24, -12, -8, 4).
SpriteRect SpritePartQuad(const SpriteRect& anchor, const SpriteRect& part) {
  return {Offset(anchor.left, part.left), Offset(anchor.top, part.top),
          Offset(anchor.left, part.right), Offset(anchor.top, part.bottom)};
}

}  // namespace vl
