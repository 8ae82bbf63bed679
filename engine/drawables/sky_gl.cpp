// sky_gl.cpp - CVL_SKY::Render on OpenGL: the box is one display list, compiled and executed
// by the first call, with its own state (no fog, no lighting, no depth test or writes); later
// calls only call the list.
#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "gfx_gl_window.h"
#include "sky_backend.h"
#include "sky_geometry.h"

namespace sky_gl {

namespace {

// Which sky built which list, in which context. Copies share the list without an entry here,
// so only the builder ever deletes it. Never destroyed: skies of static storage may be
// destroyed after it otherwise.
struct Builder {
  void* context;
  int list;
};
std::unordered_map<const CVL_SKY*, Builder>& Builders() {
  static auto* builders = new std::unordered_map<const CVL_SKY*, Builder>;
  return *builders;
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

// Records the box. The list keeps this call's textures and blending choice.
void CompileBox(CVL_SKY& sky, bool blend) {
  vl::SkyGlQuad quads[vl::SKY_PLANE_COUNT];
  vl::BuildSkyQuadsGl(sky.distance, sky.disp, quads);

  sky.geometry = static_cast<int>(glGenLists(1));
  glNewList(static_cast<GLuint>(sky.geometry),
            GL_COMPILE_AND_EXECUTE);  // the first frame draws too
  glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_FOG_BIT |
               GL_LIGHTING_BIT);
  glDisable(GL_FOG);
  glDisable(GL_LIGHTING);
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

  if (sky.geometry == -1) {
    CompileBox(sky, blend);
    Builders()[&sky] = Builder{gl_window::CurrentContext(), sky.geometry};
    glPopMatrix();
    return VL_OK;
  }
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glCallList(static_cast<GLuint>(sky.geometry));
  if (blend) glDisable(GL_BLEND);
  glPopMatrix();
  return VL_OK;
}

// The list goes only while the context it was built in is current: in another context the
// name may belong to someone else.
void Forget(const CVL_SKY& sky) {
  auto& builders = Builders();
  const auto found = builders.find(&sky);
  if (found == builders.end()) return;
  const Builder builder = found->second;
  builders.erase(found);
  if (builder.list == -1 || !builder.context || builder.context != gl_window::CurrentContext())
    return;
  glDeleteLists(static_cast<GLuint>(builder.list), 1);
}

}  // namespace

const vl::SkyOps kOps = {Render, Forget};

}  // namespace sky_gl
