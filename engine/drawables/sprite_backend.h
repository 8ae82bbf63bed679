// sprite_backend.h - what CVL_SPRITE asks of the back end chosen at Init (internal), and the
// frame table both halves fill. sprite.cpp checks the arguments, keeps the frame tables in a
// pool and calls through the table of operations.
#pragma once

#include "pool.h"
#include "sprite_grid.h"
#include "vl_sprite.h"

namespace vl {

struct SpriteOps;

// A sprite's frames: per frame the rectangle the back end draws it from, and on OpenGL one
// display list per frame. The sprite whose Create made it releases it (with a later Create, or
// when it goes); its copies hold the same pool handle and reach nothing after that.
struct SpriteFrames {
  RECT* table;  // count rectangles
  int count;
  vl::Handle lists;  // OpenGL: the frames' lists in the pool of GL names
  CVL_SPRITE* owner;
  const SpriteOps* madeBy;
};

struct SpriteOps {
  // Fills frames.table (count rectangles) for the sprite's texture and, on OpenGL, makes one
  // list per frame (the sprite's listBase).
  void (*create)(CVL_SPRITE& sprite, const vl::SpriteGrid& grid, unsigned w, unsigned h,
                 SpriteFrames& frames);
  // Releases what create made beside the table (may be null).
  void (*releaseFrames)(const SpriteFrames& frames);
  // `part` null: the whole frame.
  uint32_t (*render)(CVL_SPRITE& sprite, const SpriteFrames& frames, float x, float y, float angle,
                     int frame, const RECT* part);
};

}  // namespace vl

namespace sprite_gl {
extern const vl::SpriteOps kOps;
}
namespace sprite_d3d9 {
extern const vl::SpriteOps kOps;
}
