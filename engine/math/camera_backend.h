// camera_backend.h - the two back-end halves of CVL_CAMERA::Apply (internal).
#pragma once

#include "vl_camera.h"

namespace camera_gl {
bool ApplyView(const CVL_CAMERA& camera);
}
namespace camera_d3d9 {
bool ApplyView(const CVL_CAMERA& camera);
}
