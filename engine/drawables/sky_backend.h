// sky_backend.h - what CVL_SKY asks of the back end chosen at Init, and the sky's pool entry
// (internal). sky.cpp keeps the pool of skies and calls through the table with the camera copy
// that Render owns.
#pragma once

#include "layer_tiles.h"
#include "pool.h"
#include "sky_xml.h"
#include "vl_sky.h"

namespace vl {

// A sky's entry in the pool of skies (sky.cpp), reached by its poolHandle: made by its first
// load or draw, shared by its copies, removed with the sky that made it.
struct SkyEntry {
  const void* owner = nullptr;  // the sky that made it: compared, never followed
  // The tiles of each face as the loads found them (empty: none), for a layer's geometry.
  FaceTiles tiles[SKY_PLANE_COUNT];
  Handle box = kNoHandle;  // the box built on the device, in the back end's own pool
  const struct SkyOps* boxMadeBy = nullptr;  // the back end whose pool holds it
};

struct SkyOps {
  // Draws the box with the camera's rotation, first building it into entry.box (and the
  // sky's geometry fields) where entry.box reaches no box of the open device. Only the entry's
  // owner builds into it (sky.cpp sees to that).
  uint32_t (*render)(CVL_SKY& sky, SkyEntry& entry, CVL_CAMERA& camera, bool blend);
  // Whether the box can be drawn on the open device or context.
  bool (*boxLive)(Handle box);
  // The box goes, while the context or device it was built on is still open; a handle of
  // another back end, or a stale one, is ignored.
  void (*release)(Handle box);
};

}  // namespace vl

namespace sky_gl {
extern const vl::SkyOps kOps;
}
namespace sky_d3d9 {
extern const vl::SkyOps kOps;
}
