// camera_apply.cpp - CVL_CAMERA::Apply: picks the back end that puts the view on the device.
#include "camera_backend.h"
#include "vl_engine.h"

bool CVL_CAMERA::Apply() {
  if (vlEngine.mode & VL_MODE_OPENGL) return camera_gl::ApplyView(*this);
  if (vlEngine.mode & VL_MODE_D3D9) return camera_d3d9::ApplyView(*this);
  return false;
}
