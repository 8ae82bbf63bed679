// sky_backend.h - what CVL_SKY asks of the back end chosen at Init (internal). sky.cpp calls
// through the table with the camera copy that Render owns.
#pragma once

#include "vl_sky.h"

namespace vl {
struct SkyOps {
  // Draws the box (building its geometry on the first call) with the camera's rotation.
  uint32_t (*render)(CVL_SKY& sky, CVL_CAMERA& camera, bool blend);
  // The sky is going: the geometry it built goes with it while the context or device it was
  // built on is still open. Copies share the geometry and release nothing.
  void (*forget)(const CVL_SKY& sky);
};
}  // namespace vl

namespace sky_gl {
extern const vl::SkyOps kOps;
}
namespace sky_d3d9 {
extern const vl::SkyOps kOps;
}
