// camera.cpp - CVL_CAMERA: the portable half (construction, Reset, Update).
// Apply, which needs the device, is in camera_apply.cpp and its back-end files.
#include "vl_camera.h"

CVL_CAMERA::CVL_CAMERA() {}
CVL_CAMERA::~CVL_CAMERA() {}

// Unlike CVL_OBJECT::Reset the speeds and factor stay.
void CVL_CAMERA::Reset() {
  orientation.Reset();
  position.Reset();
  turn1 = turn2 = turn3 = 0.0f;
  matrix.LoadIdentity();
}

void CVL_CAMERA::Update(bool incremental) {
  Rotate(incremental);
  UpdatePosition();
}
