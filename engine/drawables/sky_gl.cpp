// sky_gl.cpp - CVL_SKY::Render on OpenGL: the box is one display list, compiled and executed
// by a sky's first call, with its own state (no fog, no lighting, no depth test or writes);
// later calls only call the list. The list is kept in the back end's pool of GL names, with the
// sky that built it; a copy of a sky builds a list of its own the first time it draws.
#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "gl_draw_state.h"
#include "gl_names.h"
#include "sky_backend.h"
#include "sky_geometry.h"

namespace sky_gl {

namespace {

// The list each sky built. Never destroyed: skies of static storage may be destroyed after it
// otherwise.
std::unordered_map<const CVL_SKY*, vl::Handle>& Lists() {
  static auto* lists = new std::unordered_map<const CVL_SKY*, vl::Handle>;
  return *lists;
}

// The list this sky built in the current context, 0 when it has none (yet, or any more).
GLuint ListOf(const CVL_SKY& sky) {
  const auto found = Lists().find(&sky);
  return found == Lists().end() ? 0 : gl_names::First(found->second);
}

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

// The faces' wrap mode. GL_CLAMP filters the outer half texel with the (black) border colour,
// which draws a dark line along every edge of the box; clamping to the edge texel (OpenGL 1.2,
// or an edge-clamp extension) lets the faces join. Plain GL_CLAMP where neither is offered.
GLfloat FaceWrap() {
  int major = 0, minor = 0;
  if (const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION)))
    std::sscanf(version, "%d.%d", &major, &minor);
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  const bool edgeClamp = major > 1 || (major == 1 && minor >= 2) ||
                         (extensions && (std::strstr(extensions, "GL_EXT_texture_edge_clamp") ||
                                         std::strstr(extensions, "GL_SGIS_texture_edge_clamp")));
  return static_cast<GLfloat>(edgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP);
}

// The sky is going (or builds anew): its list goes, while its context is current.
void Forget(const CVL_SKY& sky) {
  const auto found = Lists().find(&sky);
  if (found == Lists().end()) return;
  gl_names::Release(found->second, &sky);
  Lists().erase(found);
}

// Records the box. The list keeps this call's textures and blending choice.
void CompileBox(CVL_SKY& sky, bool blend) {
  vl::SkyGlQuad quads[vl::SKY_PLANE_COUNT];
  vl::BuildSkyQuadsGl(sky.distance, sky.disp, quads);

  sky.geometry = static_cast<int>(glGenLists(1));
  glNewList(static_cast<GLuint>(sky.geometry),
            GL_COMPILE_AND_EXECUTE);  // the first frame draws too
  // The render state, all of it here: the common state (no fog, no lighting), no depth test or
  // writes, the faces' textures, blending for a layer. It goes with the list's glPopAttrib.
  glPushAttrib(gl_state::kDrawAttributes);
  gl_state::SetCommonDrawState();
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  const GLfloat wrap = FaceWrap();
  for (const vl::SkyGlQuad& quad : quads) {
    sky.planes[quad.texture].Bind();
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBegin(GL_QUADS);
    for (const vl::SkyGlCorner& c : quad.corners) {
      glTexCoord2f(c.s, c.t);
      glVertex3f(c.x, c.y, c.z);
    }
    glEnd();
  }
  if (blend) glDisable(GL_BLEND);
  glPopAttrib();
  glEndList();
}

uint32_t Render(CVL_SKY& sky, CVL_CAMERA& camera, bool blend) {
  glPushMatrix();
  glLoadIdentity();
  camera.Apply();
  // Apply ended with glTranslatef(px, -py, pz): undo it, keep the rotation.
  glTranslatef(-camera.position.x, camera.position.y, -camera.position.z);

  // Blending as asked, before the list: a list built for an opaque box leaves blending as it
  // finds it.
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  const GLuint list = ListOf(sky);
  if (list == 0) {
    Forget(sky);
    CompileBox(sky, blend);
    Lists()[&sky] =
        gl_names::Add(gl_names::Kind::kLists, static_cast<uint32_t>(sky.geometry), 1, &sky);
  } else {
    glCallList(list);
  }
  if (blend) glDisable(GL_BLEND);
  glPopMatrix();
  return VL_OK;
}

}  // namespace

const vl::SkyOps kOps = {Render, Forget};

}  // namespace sky_gl
