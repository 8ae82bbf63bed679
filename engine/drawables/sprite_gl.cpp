// sprite_gl.cpp - CVL_SPRITE on OpenGL: one display list per frame, drawn in 2D mode's
// pixel projection with alpha blending.
#include <GL/gl.h>

#include "gl_draw_state.h"
#include "gl_names.h"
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

// The render state of a sprite, all of it here: the common state, 2D mode's own (no lighting
// or depth test, texturing), the image, alpha blending. EndSpriteState takes it back but leaves
// blending on, as 2D drawing always has (Finish2DMode switches it off).
void SetSpriteState(CVL_SPRITE& sprite) {
  glPushAttrib(gl_state::kDrawAttributes);
  gl_state::SetCommonDrawState();
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  sprite.texture.Bind();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void EndSpriteState() {
  glPopAttrib();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The sprite's state, and the matrix at the position, turned; EndDraw takes both back.
void BeginDraw(CVL_SPRITE& sprite, float x, float y, float angle) {
  SetSpriteState(sprite);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(x, y, 0);
  glRotatef(angle, 0, 0, 1);  // clockwise on screen: 2D mode's y grows downward
}

void EndDraw() {
  glPopMatrix();
  EndSpriteState();
}

// Fills the table with the cells (right and bottom inclusive) and compiles one list per frame.
void Create(CVL_SPRITE& sprite, const vl::SpriteGrid& grid, unsigned w, unsigned h,
            vl::SpriteFrames& frames) {
  const GLuint listBase = glGenLists(frames.count);
  const RECT& a = sprite.anchorRect;
  for (int i = 0; i < frames.count; ++i) {
    const vl::SpriteCell cell = vl::SpriteCellOf(grid, i);
    const vl::SpriteRect r = vl::SpriteCellRectInclusive(cell, w, h);
    frames.table[i] = RECT{r.left, r.top, r.right, r.bottom};
    const vl::SpriteTexCoords tc =
        vl::SpriteCellTexCoords(cell, w, h, sprite.texture.width, sprite.texture.height);
    glNewList(listBase + i, GL_COMPILE);
    EmitQuad(tc, a.left, a.top, a.right, a.bottom);
    // Lists of consecutive frames called one after another line up from left to right.
    glTranslatef(static_cast<GLfloat>(w), 0, 0);
    glEndList();
  }
  frames.lists = gl_names::Add(gl_names::Kind::kLists, listBase,
                               static_cast<uint32_t>(frames.count), frames.owner);
  sprite.listBase = listBase;
}

// Lists of a context that has gone are not deleted: their names may belong to someone else.
void ReleaseLists(const vl::SpriteFrames& frames) { gl_names::ReleaseAny(frames.lists); }

uint32_t Render(CVL_SPRITE& sprite, GLuint listBase, float x, float y, float angle, int frame) {
  BeginDraw(sprite, x, y, angle);
  glCallList(listBase + frame);
  EndDraw();
  return VL_OK;
}

uint32_t RenderPart(CVL_SPRITE& sprite, const RECT& cell, float x, float y, float angle,
                    const RECT& rect) {
  BeginDraw(sprite, x, y, angle);
  const vl::SpriteRect part{rect.left, rect.top, rect.right, rect.bottom};
  const vl::SpriteTexCoords tc = vl::SpritePartTexCoords(
      cell.left, cell.top, part, sprite.texture.width, sprite.texture.height);
  const RECT& a = sprite.anchorRect;
  const vl::SpriteRect quad = vl::SpritePartQuad({a.left, a.top, a.right, a.bottom}, part);
  EmitQuad(tc, quad.left, quad.top, quad.right, quad.bottom);
  EndDraw();
  return VL_OK;
}

// Frames whose lists went with an earlier context are not drawn.
uint32_t RenderFrameOrPart(CVL_SPRITE& sprite, const vl::SpriteFrames& frames, float x, float y,
                           float angle, int frame, const RECT* part) {
  const GLuint listBase = gl_names::First(frames.lists);
  if (listBase == 0) return VL_ERR_SPRITE_NO_TEXTURE;
  if (part) return RenderPart(sprite, frames.table[frame], x, y, angle, *part);
  return Render(sprite, listBase, x, y, angle, frame);
}

}  // namespace

const vl::SpriteOps kOps = {Create, ReleaseLists, RenderFrameOrPart};

}  // namespace sprite_gl
