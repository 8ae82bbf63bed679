// sprite_grid.h - how a sprite's texture is cut into frames: the anchor rectangle, the grid of
// cells and their texture coordinates. Portable: plain arithmetic, shared by both back ends.
#pragma once

#include <cstdint>

namespace vl {

// Same layout as a Win32 RECT (four signed 32-bit ints).
struct SpriteRect {
  int32_t left, top, right, bottom;
};

struct SpriteTexCoords {
  float s0, t0, s1, t1;
};

// Corners of the drawn quad relative to the drawing position, for frames of w x h pixels.
// Anchors 0..8 run top-left, top-centre, top-right, middle-left, ... bottom-right; any other
// value is taken as 0. Halves are integer halves, so an odd width loses one pixel.
SpriteRect SpriteAnchorRect(unsigned w, unsigned h, int anchor);

// Frames of w x h that fit side by side in a texture: columns and rows of whole cells.
struct SpriteGrid {
  unsigned columns, rows;
};
SpriteGrid SpriteGridOf(unsigned textureWidth, unsigned textureHeight, unsigned w, unsigned h);
bool SpriteGridHolds(const SpriteGrid& grid, int count);

// Frames are numbered row by row from the top, left to right within a row.
struct SpriteCell {
  unsigned column, row;
};
SpriteCell SpriteCellOf(const SpriteGrid& grid, int frame);

// The cell in pixels with right and bottom inclusive (the OpenGL frame table) or exclusive
// (a Direct3D source rectangle).
SpriteRect SpriteCellRectInclusive(const SpriteCell& cell, unsigned w, unsigned h);
SpriteRect SpriteCellRectExclusive(const SpriteCell& cell, unsigned w, unsigned h);

// Texture coordinates of a whole cell, each clamped to 0..1.
SpriteTexCoords SpriteCellTexCoords(const SpriteCell& cell, unsigned w, unsigned h,
                                    unsigned textureWidth, unsigned textureHeight);

// Texture coordinates of the part `part` (pixels, relative to the cell's top-left) of the cell
// whose top-left texel is (cellLeft, cellTop); each clamped to 0..1.
SpriteTexCoords SpritePartTexCoords(int32_t cellLeft, int32_t cellTop, const SpriteRect& part,
                                    unsigned textureWidth, unsigned textureHeight);

// The quad of that part: anchor offsets plus the part's own offsets within the frame.
SpriteRect SpritePartQuad(const SpriteRect& anchor, const SpriteRect& part);

}  // namespace vl
