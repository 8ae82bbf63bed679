// camera_gl.cpp - the OpenGL view: model-view from pitch, heading, roll and the position.
#include "camera_backend.h"

#include "vl_platform.h"  // before GL/gl.h, which needs windows.h on Windows

#include <GL/gl.h>

namespace camera_gl {

namespace {

// The pitch is negated, heading and roll are not; of the translation only y is negated.
bool ApplyView(const CVL_CAMERA& camera) {
  const CVL_QUAT& angles = camera.orientation;  // x pitch, y heading, z roll (degrees)
  const CVL_VECTOR& p = camera.position;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(-angles.x, 1.0f, 0.0f, 0.0f);
  glRotatef(angles.y, 0.0f, 1.0f, 0.0f);
  glRotatef(angles.z, 0.0f, 0.0f, 1.0f);
  glTranslatef(p.x, -p.y, p.z);
  return true;
}

}  // namespace

const vl::CameraOps kOps = {ApplyView};

}  // namespace camera_gl
