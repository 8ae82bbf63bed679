// sky_gl.cpp - CVL_SKY::Render on OpenGL: the box is one display list, compiled and executed
// by a sky's first call, with its own state (no fog, no lighting, no depth test or writes);
// later calls only call the list. The box is kept in this back end's pool of boxes, reached from
// the sky's entry, and its list in the pool of GL names. A layer whose faces have tiles draws
// each face whole inside the screen rectangles of its drawn tiles instead of calling the list
// (layer_tiles.h).
#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "gl_draw_state.h"
#include "gl_names.h"
#include "layer_tiles.h"
#include "sky_backend.h"
#include "sky_geometry.h"

namespace sky_gl {

namespace {

// A layer that draws through its tiles: per quad of the box, the quad and its drawn tiles
// (source-alpha blending), and the faces' wrap mode, found once with its list so that a frame
// asks the context nothing.
struct DrawnTiles {
  vl::SkyGlQuad quads[vl::SKY_PLANE_COUNT];
  std::vector<vl::FaceQuad> tiles[vl::SKY_PLANE_COUNT];
  GLfloat wrap = GL_CLAMP;
};

// A box built in a context: its list, and for a tiled layer its drawn tiles.
struct Box {
  vl::Handle list = vl::kNoHandle;  // in the pool of GL names
  bool tiled = false;
  DrawnTiles drawn;
};

// Never destroyed: skies of static storage may be destroyed after it otherwise.
vl::Pool<Box>& Boxes() {
  static auto* boxes = new vl::Pool<Box>(vl::kOpenGLPoolIndex);
  return *boxes;
}

// The box when its list belongs to the current context; null when there is none (yet, or any
// more).
const Box* LiveBox(vl::Handle handle) {
  const Box* box = Boxes().Get(handle);
  return box && gl_names::First(box->list) != 0 ? box : nullptr;
}

bool BoxLive(vl::Handle handle) { return LiveBox(handle) != nullptr; }

// Its list goes, while its context is current.
void Release(vl::Handle handle) {
  const Box* box = Boxes().Get(handle);
  if (!box) return;
  gl_names::ReleaseAny(box->list);
  Boxes().Remove(handle);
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

// The render state, all of it here: the common state (no fog, no lighting), no depth test or
// writes, the faces' textures, blending for a layer. The caller has pushed kDrawAttributes;
// EndBoxState switches blending off again before the caller pops them.
void SetBoxState(bool blend) {
  gl_state::SetCommonDrawState();
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
}

// Blending off again after a layer: at the end of the box's state, and of the call's.
void EndBoxState(bool blend) {
  if (blend) glDisable(GL_BLEND);
}

// The state of a call around the box: blending as asked, before the list (a list built for an
// opaque box leaves blending as it finds it, and one built for a layer blends whatever is
// asked). It ends with EndBoxState.
void SetCallState(bool blend) {
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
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
  EndBoxState(blend);
  glPopAttrib();
  glEndList();
}

// The drawn tiles of every face, when all six have tiles.
bool FindTiles(const CVL_SKY& sky, const vl::SkyEntry& entry, DrawnTiles& drawn) {
  vl::SkyGlQuad* quads = drawn.quads;
  vl::BuildSkyQuadsGl(sky.distance, sky.disp, quads);
  drawn.wrap = FaceWrap();
  for (int i = 0; i < vl::SKY_PLANE_COUNT; ++i) {
    const vl::FaceTiles& tiles = entry.tiles[quads[i].texture];
    if (tiles.Empty()) return false;
    vl::FaceCorner face[4];
    for (int c = 0; c < 4; ++c) {
      const vl::SkyGlCorner& k = quads[i].corners[c];
      face[c] = {k.s, k.t, k.x, k.y, k.z};
    }
    drawn.tiles[i] = vl::TileQuads(face, tiles, vl::LayerBlend::kSourceAlpha);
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
  EndBoxState(true);
  glPopAttrib();
}

// The box of a sky that has none in this context: compiled (and drawn, unless it draws through
// its tiles) and kept in the entry. With the pool of boxes full it is drawn once and goes.
void BuildAndDraw(CVL_SKY& sky, vl::SkyEntry& entry, bool blend) {
  Release(entry.box);
  entry.box = vl::kNoHandle;
  // A tiled layer keeps the whole box as its geometry of record and draws through the tiles.
  Box made;
  made.tiled = blend && vl::LayerTilesOn() && FindTiles(sky, entry, made.drawn);
  CompileBox(sky, blend, made.tiled ? GL_COMPILE : GL_COMPILE_AND_EXECUTE);
  made.list =
      gl_names::Add(gl_names::Kind::kLists, static_cast<uint32_t>(sky.geometry), 1, entry.owner);
  if (made.tiled) DrawTiled(sky, made.drawn);
  const vl::Handle list = made.list;
  entry.box = Boxes().Add(std::move(made));
  if (entry.box == vl::kNoHandle) gl_names::ReleaseAny(list);
}

uint32_t Render(CVL_SKY& sky, vl::SkyEntry& entry, CVL_CAMERA& camera, bool blend) {
  glPushMatrix();
  glLoadIdentity();
  camera.Apply();
  // Apply ended with glTranslatef(px, -py, pz): undo it, keep the rotation.
  glTranslatef(-camera.position.x, camera.position.y, -camera.position.z);

  SetCallState(blend);
  if (const Box* box = LiveBox(entry.box)) {
    if (box->tiled) {
      DrawTiled(sky, box->drawn);
    } else {
      glCallList(gl_names::First(box->list));
    }
  } else {
    BuildAndDraw(sky, entry, blend);
  }
  EndBoxState(blend);
  glPopMatrix();
  return VL_OK;
}

}  // namespace

const vl::SkyOps kOps = {Render, BoxLive, Release};

}  // namespace sky_gl
