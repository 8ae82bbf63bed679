// sky_gl.cpp - CVL_SKY::Render on OpenGL: the box is one display list, compiled and executed
// by a sky's first call, with its own state (no fog, no lighting, no depth test or writes);
// later calls only call the list. The list is kept in the back end's pool of GL names, with the
// sky that built it; a copy of a sky builds a list of its own the first time it draws. A layer
// whose faces have tiles draws each face whole inside the screen rectangles of its drawn tiles
// instead of calling the list (layer_tiles.h).
#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gl_draw_state.h"
#include "gl_names.h"
#include "layer_tiles.h"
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

// A layer that draws through its tiles: per quad of the box, the quad and its drawn tiles
// (source-alpha blending), and the faces' wrap mode, found once with its list so that a frame
// asks the context nothing. Never destroyed, as the lists.
struct DrawnTiles {
  vl::SkyGlQuad quads[vl::SKY_PLANE_COUNT];
  std::vector<vl::FaceQuad> tiles[vl::SKY_PLANE_COUNT];
  GLfloat wrap = GL_CLAMP;
};
std::unordered_map<const CVL_SKY*, DrawnTiles>& Tiled() {
  static auto* tiled = new std::unordered_map<const CVL_SKY*, DrawnTiles>;
  return *tiled;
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
  Tiled().erase(&sky);
  const auto found = Lists().find(&sky);
  if (found == Lists().end()) return;
  gl_names::Release(found->second, &sky);
  Lists().erase(found);
}

// The render state, all of it here: the common state (no fog, no lighting), no depth test or
// writes, the faces' textures, blending for a layer. The caller has pushed kDrawAttributes.
void SetBoxState(bool blend) {
  gl_state::SetCommonDrawState();
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void DrawFace(const vl::SkyGlQuad& quad) {
  glBegin(GL_QUADS);
  for (const vl::SkyGlCorner& c : quad.corners) {
    glTexCoord2f(c.s, c.t);
    glVertex3f(c.x, c.y, c.z);
  }
  glEnd();
}

void BindFace(CVL_SKY& sky, const vl::SkyGlQuad& quad, GLfloat wrap) {
  sky.planes[quad.texture].Bind();
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Records the box. The list keeps this call's textures and blending choice; listMode
// GL_COMPILE_AND_EXECUTE draws the first frame too.
void CompileBox(CVL_SKY& sky, bool blend, GLenum listMode) {
  vl::SkyGlQuad quads[vl::SKY_PLANE_COUNT];
  vl::BuildSkyQuadsGl(sky.distance, sky.disp, quads);

  sky.geometry = static_cast<int>(glGenLists(1));
  glNewList(static_cast<GLuint>(sky.geometry), listMode);
  glPushAttrib(gl_state::kDrawAttributes);  // the list's state goes with its glPopAttrib
  SetBoxState(blend);
  const GLfloat wrap = FaceWrap();
  for (const vl::SkyGlQuad& quad : quads) {
    BindFace(sky, quad, wrap);
    DrawFace(quad);
  }
  if (blend) glDisable(GL_BLEND);
  glPopAttrib();
  glEndList();
}

// The drawn tiles of every face, when all six have tiles.
bool FindTiles(const CVL_SKY& sky, DrawnTiles& drawn) {
  vl::SkyGlQuad* quads = drawn.quads;
  vl::BuildSkyQuadsGl(sky.distance, sky.disp, quads);
  drawn.wrap = FaceWrap();
  for (int i = 0; i < vl::SKY_PLANE_COUNT; ++i) {
    const vl::FaceTiles* tiles = vl::KeptFaceTiles(&sky, quads[i].texture);
    if (!tiles) return false;
    vl::FaceCorner face[4];
    for (int c = 0; c < 4; ++c) {
      const vl::SkyGlCorner& k = quads[i].corners[c];
      face[c] = {k.s, k.t, k.x, k.y, k.z};
    }
    drawn.tiles[i] = vl::TileQuads(face, *tiles, vl::LayerBlend::kSourceAlpha);
  }
  return true;
}

// Column-major 4 x 4 product a x b.
void Multiply(const GLfloat a[16], const GLfloat b[16], float out[16]) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
      out[c * 4 + r] = sum;
    }
}

// A tiled layer: each face whole, in the state of the box's list, but only inside the screen
// rectangles of its drawn tiles (a scissor test), so the same triangles draw the same pixels
// and no time goes on the clear rest.
void DrawTiled(CVL_SKY& sky, const DrawnTiles& drawn) {
  // Zero where no context is current (its window has gone): the queries then write nothing,
  // and an empty viewport covers no rectangles.
  GLfloat projection[16] = {}, modelView[16] = {};
  GLint viewport[4] = {};
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  glGetIntegerv(GL_VIEWPORT, viewport);
  float clipFromFace[16];
  Multiply(projection, modelView, clipFromFace);
  const int view[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};

  glPushAttrib(gl_state::kDrawAttributes);
  SetBoxState(true);
  glEnable(GL_SCISSOR_TEST);
  for (int i = 0; i < vl::SKY_PLANE_COUNT; ++i) {
    const std::vector<vl::ScreenRect> rects = vl::CoveringRects(drawn.tiles[i], clipFromFace, view);
    if (rects.empty()) continue;
    BindFace(sky, drawn.quads[i], drawn.wrap);
    for (const vl::ScreenRect& rect : rects) {
      glScissor(rect.x, rect.y, rect.wide, rect.high);
      DrawFace(drawn.quads[i]);
    }
  }
  glDisable(GL_BLEND);
  glPopAttrib();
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
    // A tiled layer keeps the whole box as its geometry of record and draws through the tiles.
    DrawnTiles drawn;
    const bool tiled = blend && vl::LayerTilesOn() && FindTiles(sky, drawn);
    CompileBox(sky, blend, tiled ? GL_COMPILE : GL_COMPILE_AND_EXECUTE);
    Lists()[&sky] =
        gl_names::Add(gl_names::Kind::kLists, static_cast<uint32_t>(sky.geometry), 1, &sky);
    if (tiled) {
      DrawnTiles& kept = Tiled()[&sky] = std::move(drawn);
      DrawTiled(sky, kept);
    }
  } else {
    const auto tiled = Tiled().find(&sky);
    if (tiled != Tiled().end()) {
      DrawTiled(sky, tiled->second);
    } else {
      glCallList(list);
    }
  }
  if (blend) glDisable(GL_BLEND);
  glPopMatrix();
  return VL_OK;
}

}  // namespace

const vl::SkyOps kOps = {Render, Forget};

}  // namespace sky_gl
