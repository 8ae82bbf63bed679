// model_gl.cpp - drawing CVL_MODEL in OpenGL immediate mode, with a white, shiny material.
#include "vl_model.h"

#include <GL/gl.h>

#include "gl_draw_state.h"

namespace {

// The render state of a model, all of it here: the common state with lighting as the lights
// left it (CVL_LIGHT::Enable), untextured, then the model's own colour material. Nothing is
// pushed: the colour-material state, like the material (set with the triangles), stays after
// the model, as it always has.
void SetModelState() {
  const bool lit = glIsEnabled(GL_LIGHTING) == GL_TRUE;
  gl_state::SetCommonDrawState();
  if (lit) glEnable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_COLOR_MATERIAL);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
}

// A face whose indices reach past the arrays is skipped rather than read out of bounds.
bool FaceInRange(const SKorFACE& face, const SKorMODEL& mesh) {
  for (int k = 0; k < 3; ++k)
    if (face.vertex[k] >= mesh.vertexCount || face.normal[k] >= mesh.normalCount) return false;
  return true;
}

}  // namespace

void CVL_MODEL::Render(float x, float y, float z, float angleX, float angleY, float angleZ) {
  static const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  static const GLfloat emission[4] = {0.0f, 0.0f, 0.1f, 1.0f};
  SetModelState();

  glPushMatrix();
  glTranslatef(x, y, -z);
  glRotatef(angleX, 1.0f, 0.0f, 0.0f);
  glRotatef(angleY, 0.0f, 1.0f, 0.0f);
  glRotatef(angleZ, 0.0f, 0.0f, 1.0f);

  glBegin(GL_TRIANGLES);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 128.0f);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
  for (uint32_t i = 0; i < mesh.faceCount; ++i) {
    const SKorFACE& face = mesh.faces[i];
    if (!FaceInRange(face, mesh)) continue;
    glColor3f(1.0f, 1.0f, 1.0f);
    for (int k = 0; k < 3; ++k) {
      glNormal3fv(mesh.normals + 3 * face.normal[k]);
      glVertex3fv(mesh.vertices + 3 * face.vertex[k]);
    }
  }
  glEnd();
  glPopMatrix();
}
