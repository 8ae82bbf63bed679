// gl_draw_state.cpp - the common GL draw state and the screen-space pass.
#include "gl_draw_state.h"

#include <initializer_list>

// GL_TEXTURE_2D, GL_BLEND and GL_DEPTH_TEST are left as they are, so a drawing sets those itself.
void gl_state::SetCommonDrawState() {
  for (GLenum off :
       {GL_CULL_FACE, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_FOG, GL_LIGHTING,
        GL_COLOR_MATERIAL, GL_COLOR_LOGIC_OP, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
        GL_TEXTURE_GEN_Q, GL_TEXTURE_1D, GL_POLYGON_STIPPLE, GL_POINT_SMOOTH})
    glDisable(off);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(GL_SMOOTH);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void gl_state::Set2DState() {
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
}

void gl_state::BeginScreenPass(double width, double height, double zFar, float x, float y) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Bottom is height and top is 0, so y runs down: at 640 x 480, (0, 0) is the top-left corner.
  // Eye-space z is visible from 1 down to -zFar.
  glOrtho(0.0, width, height, 0.0, -1.0, zFar);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(x, y, 0.0f);
}

void gl_state::EndScreenPass(bool cullFaceWasOn, bool lightingWasOn) {
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  // A pop acts on the selected mode's stack, so each needs its own mode set first.
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  // A false flag leaves its state untouched rather than switching it off.
  if (lightingWasOn) glEnable(GL_LIGHTING);
  if (cullFaceWasOn) glEnable(GL_CULL_FACE);
}
