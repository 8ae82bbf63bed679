// sprite_backend.h - the two back-end halves of CVL_SPRITE (internal). sprite.cpp checks the
// arguments, tests the mode word once per operation and calls one of these.
#pragma once

#include "sprite_grid.h"
#include "vl_sprite.h"

namespace sprite_frames {
// The frame table carries a small header in front of its rectangles: what the lists of that
// Create were, so a later Create can release them with the table.
struct Header {
  const CVL_SPRITE* owner;  // the sprite whose Create made it: only it releases the table
  int count;                // frames in the table
  unsigned listBase;        // OpenGL lists of these frames (count of them), 0 when none
  void* context;            // the OpenGL context they belong to, null on Direct3D 9
};
RECT* Allocate(const CVL_SPRITE& owner, int count);  // null when out of memory
Header& HeaderOf(RECT* frames);
void Free(RECT* frames);
}  // namespace sprite_frames

namespace sprite_gl {
// Fills the table with the cells (right and bottom inclusive) and compiles one list per frame.
// Returns 0 or VL_ERR_OUT_OF_MEMORY.
uint32_t Create(CVL_SPRITE& sprite, const vl::SpriteGrid& grid, unsigned w, unsigned h, int count);
// Deletes the lists of an earlier Create when they belong to the current context.
void ReleaseLists(const sprite_frames::Header& header);
uint32_t Render(CVL_SPRITE& sprite, float x, float y, float angle, int frame);
uint32_t RenderPart(CVL_SPRITE& sprite, float x, float y, float angle, int frame, const RECT& rect);
}  // namespace sprite_gl

namespace sprite_d3d9 {
// Fills the table with the Direct3D source rectangles (right and bottom exclusive).
uint32_t Create(CVL_SPRITE& sprite, const vl::SpriteGrid& grid, unsigned w, unsigned h, int count);
// `part` null: the whole frame.
uint32_t Render(CVL_SPRITE& sprite, float x, float y, float angle, int frame, const RECT* part);
}  // namespace sprite_d3d9
