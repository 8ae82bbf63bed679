// light_gl.cpp - CVL_LIGHT: the fixed two-light OpenGL set-up (OpenGL only, no mode test).
#include "vl_model.h"

#include <GL/gl.h>

#include "gl_draw_state.h"

// Enable writes a front material, two point lights and a global ambient level into the current
// OpenGL context, where they stay in force.
CVL_LIGHT::CVL_LIGHT() {}

CVL_LIGHT::~CVL_LIGHT() {}

// The lights' state, on top of the common state: the front material, the two lights and the
// ambient light, lighting and the depth test on. It stays set for the models drawn after it.
void CVL_LIGHT::Enable() {
  gl_state::SetCommonDrawState();
  static const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  static const GLfloat dim[4] = {0.25f, 0.25f, 0.25f, 1.0f};
  static const GLfloat below[4] = {0.5f, -4000.5f, -0.5f, 1.0f};
  static const GLfloat above[4] = {0.3f, 4000.5f, 0.2f, 1.0f};
  glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT, GL_AMBIENT, white);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_POSITION, below);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, dim);
  glLightfv(GL_LIGHT1, GL_POSITION, above);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, dim);
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
}
