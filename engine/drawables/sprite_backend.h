// sprite_backend.h - what CVL_SPRITE asks of the back end chosen at Init (internal), and the
// frame table both halves fill. sprite.cpp checks the arguments and calls through the table.
#pragma once

#include "sprite_grid.h"
#include "vl_sprite.h"

namespace vl {
struct SpriteOps;
}

namespace sprite_frames {
// The frame table carries a small header in front of its rectangles: what the lists of that
// Create were, so a later Create can release them with the table.
struct Header {
  const CVL_SPRITE* owner;      // the sprite whose Create made it: only it releases the table
  const vl::SpriteOps* madeBy;  // the back end that filled it
  int count;                    // frames in the table
  unsigned listBase;            // OpenGL lists of these frames (count of them), 0 when none
  void* context;                // the OpenGL context they belong to, null on Direct3D 9
};
RECT* Allocate(const CVL_SPRITE& owner, int count);  // null when out of memory
Header& HeaderOf(RECT* frames);
void Free(RECT* frames);
}  // namespace sprite_frames

namespace vl {
struct SpriteOps {
  // Fills a frame table for the sprite's texture (and, on OpenGL, one list per frame).
  // Returns 0 or VL_ERR_OUT_OF_MEMORY.
  uint32_t (*create)(CVL_SPRITE& sprite, const vl::SpriteGrid& grid, unsigned w, unsigned h,
                     int count);
  // Releases what a Create of this back end made beside the table itself (may be null).
  void (*releaseFrames)(const sprite_frames::Header& header);
  // `part` null: the whole frame.
  uint32_t (*render)(CVL_SPRITE& sprite, float x, float y, float angle, int frame,
                     const RECT* part);
};
}  // namespace vl

namespace sprite_gl {
extern const vl::SpriteOps kOps;
}
namespace sprite_d3d9 {
extern const vl::SpriteOps kOps;
}
