// camera_backend.h - what CVL_CAMERA::Apply asks of the back end chosen at Init (internal).
#pragma once

#include "vl_camera.h"

namespace vl {
struct CameraOps {
  bool (*applyView)(const CVL_CAMERA& camera);  // puts the camera's view on the device
};
}  // namespace vl

namespace camera_gl {
extern const vl::CameraOps kOps;
}
namespace camera_d3d9 {
extern const vl::CameraOps kOps;
}
