// sprite_gl.cpp - CVL_SPRITE on OpenGL: one display list per frame, drawn in 2D mode's
// pixel projection with alpha blending.
#include <GL/gl.h>

#include "gfx_gl_window.h"
#include "sprite_backend.h"

namespace sprite_gl {

namespace {

// The four corners of a textured quad, each with an opaque white colour.
void EmitQuad(const vl::SpriteTexCoords& tc, int x0, int y0, int x1, int y1) {
  glBegin(GL_QUADS);
  glColor4f(1, 1, 1, 1);
  glTexCoord2f(tc.s0, tc.t0);
  glVertex2i(x0, y0);
  glColor4f(1, 1, 1, 1);
  glTexCoord2f(tc.s0, tc.t1);
  glVertex2i(x0, y1);
  glColor4f(1, 1, 1, 1);
  glTexCoord2f(tc.s1, tc.t1);
  glVertex2i(x1, y1);
  glColor4f(1, 1, 1, 1);
  glTexCoord2f(tc.s1, tc.t0);
  glVertex2i(x1, y0);
  glEnd();
}

// Matrix and blend set-up shared by both Render forms; glPopMatrix ends it.
void BeginDraw(CVL_SPRITE& sprite, float x, float y, float angle) {
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(x, y, 0);
  glRotatef(angle, 0, 0, 1);  // clockwise on screen: 2D mode's y grows downward
  sprite.texture.Bind();
  glEnable(GL_BLEND);  // stays on; Finish2DMode switches it off
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

uint32_t Create(CVL_SPRITE& sprite, const vl::SpriteGrid& grid, unsigned w, unsigned h, int count) {
  const GLuint listBase = glGenLists(count);
  RECT* table = sprite_frames::Allocate(sprite, count);
  if (!table) {
    glDeleteLists(listBase, count);
    return VL_ERR_OUT_OF_MEMORY;
  }
  const RECT& a = sprite.anchorRect;
  for (int i = 0; i < count; ++i) {
    const vl::SpriteCell cell = vl::SpriteCellOf(grid, i);
    const vl::SpriteRect r = vl::SpriteCellRectInclusive(cell, w, h);
    table[i] = RECT{r.left, r.top, r.right, r.bottom};
    const vl::SpriteTexCoords tc =
        vl::SpriteCellTexCoords(cell, w, h, sprite.texture.width, sprite.texture.height);
    glNewList(listBase + i, GL_COMPILE);
    EmitQuad(tc, a.left, a.top, a.right, a.bottom);
    // Lists of consecutive frames called one after another line up from left to right.
    glTranslatef(static_cast<GLfloat>(w), 0, 0);
    glEndList();
  }
  sprite_frames::Header& header = sprite_frames::HeaderOf(table);
  header.listBase = listBase;
  header.context = gl_window::CurrentContext();
  sprite.frames = table;
  sprite.listBase = listBase;
  return VL_OK;
}

// Lists of a context that has gone (the device was closed and opened again) are not ours to
// delete: their names may now belong to someone else.
void ReleaseLists(const sprite_frames::Header& header) {
  if (header.context && header.listBase != 0 && header.context == gl_window::CurrentContext())
    glDeleteLists(header.listBase, header.count);
}

uint32_t Render(CVL_SPRITE& sprite, float x, float y, float angle, int frame) {
  BeginDraw(sprite, x, y, angle);
  glCallList(sprite.listBase + frame);
  glPopMatrix();
  return VL_OK;
}

uint32_t RenderPart(CVL_SPRITE& sprite, float x, float y, float angle, int frame,
                    const RECT& rect) {
  BeginDraw(sprite, x, y, angle);
  const RECT& cell = sprite.frames[frame];
  const vl::SpriteRect part{rect.left, rect.top, rect.right, rect.bottom};
  const vl::SpriteTexCoords tc = vl::SpritePartTexCoords(
      cell.left, cell.top, part, sprite.texture.width, sprite.texture.height);
  const RECT& a = sprite.anchorRect;
  const vl::SpriteRect quad = vl::SpritePartQuad({a.left, a.top, a.right, a.bottom}, part);
  EmitQuad(tc, quad.left, quad.top, quad.right, quad.bottom);
  glPopMatrix();
  return VL_OK;
}

uint32_t RenderFrameOrPart(CVL_SPRITE& sprite, float x, float y, float angle, int frame,
                           const RECT* part) {
  return part ? RenderPart(sprite, x, y, angle, frame, *part) : Render(sprite, x, y, angle, frame);
}

}  // namespace

const vl::SpriteOps kOps = {Create, ReleaseLists, RenderFrameOrPart};

}  // namespace sprite_gl
