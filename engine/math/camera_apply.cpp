// camera_apply.cpp - CVL_CAMERA::Apply: the view goes on the device of the back end chosen at
// Init.
#include "backend.h"
#include "camera_backend.h"

bool CVL_CAMERA::Apply() {
  const vl::BackEnd* backEnd = vl::CurrentBackEnd();
  return backEnd && backEnd->camera->applyView(*this);
}
