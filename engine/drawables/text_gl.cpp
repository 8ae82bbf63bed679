// text_gl.cpp - the OpenGL half of CVL_TEXT: glyph display lists and Print.
#include "text_backend.h"

#include <GL/gl.h>

#include "font_metrics.h"
#include "gl_draw_state.h"
#include "gl_names.h"
#include "text_layout.h"

namespace text_gl {

namespace {

// One glyph: a textured quad with its top-left corner at the pen, then the pen moves on.
void CompileGlyph(GLuint list, const vl::GlyphQuad& q) {
  glNewList(list, GL_COMPILE);
  glBegin(GL_QUADS);
  glTexCoord2f(q.s0, q.t0);
  glVertex2f(0.0f, 0.0f);
  glTexCoord2f(q.s0, q.t1);
  glVertex2f(0.0f, q.height);
  glTexCoord2f(q.s1, q.t1);
  glVertex2f(q.width, q.height);
  glTexCoord2f(q.s1, q.t0);
  glVertex2f(q.width, 0.0f);
  glEnd();
  glTranslatef(q.advance, 0.0f, 0.0f);
  glEndList();
}

// Turns the layout's pen moves into model-view translations and list calls.
class GlPen : public vl::TextPen {
 public:
  GlPen(const CVL_TEXT& text, GLuint listBase, float x, float y)
      : text_(text), listBase_(listBase), x_(x), y_(y) {}
  void StartLine(int line) override {
    glLoadIdentity();
    glTranslatef(x_, y_ + static_cast<float>(text_.lineHeight * line), 0.0f);
  }
  void Advance(int pixels) override { glTranslatef(static_cast<float>(pixels), 0.0f, 0.0f); }
  void Glyph(unsigned char code) override {
    glTranslatef(text_.glyphs[code].disp, 0.0f, 0.0f);
    // Without a loaded font there are no lists of ours: lists 0..255 may belong to others.
    if (listBase_ != 0) glCallList(listBase_ + code);
  }

 private:
  const CVL_TEXT& text_;
  GLuint listBase_;  // 0: none (no font loaded, or its lists went with their context)
  float x_, y_;
};

void ReleaseLists(CVL_TEXT& text) {
  if (gl_names::Release(text.poolHandle, &text)) text.poolHandle = vl::kNoHandle;
}

// A font loaded again gives back the lists of its earlier load.
GLuint NewLists(CVL_TEXT& text) {
  ReleaseLists(text);
  const GLuint listBase = glGenLists(256);
  text.poolHandle = gl_names::Add(gl_names::Kind::kLists, listBase, 256, &text);
  return listBase;
}

void BuildGridLists(CVL_TEXT& text) {
  text.listBase = NewLists(text);
  for (int code = 0; code < 256; ++code)
    CompileGlyph(text.listBase + code,
                 vl::GridGlyphQuad(code, text.texture.width, text.texture.height));
}

void BuildGlyphLists(CVL_TEXT& text) {
  text.listBase = NewLists(text);
  for (int code = 0; code < 256; ++code) {
    const SVL_GLYPH& g = text.glyphs[code];
    const vl::FontGlyph glyph{g.left, g.top, g.right, g.bottom, g.disp};
    CompileGlyph(text.listBase + code, vl::RectGlyphQuad(glyph, text.glyphWidth[code],
                                                         text.texture.width, text.texture.height));
  }
}

// The render state, all of it here: the common state, no depth test, the font image, additive
// blending. What it set goes again afterwards, with the pass's own ending.
void Print(const CVL_TEXT& text, float x, float y, float width, float height, const char* chars) {
  // Backup: the two switches that are restored as they were.
  const bool cullFaceWasOn = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
  const bool lightingWasOn = glIsEnabled(GL_LIGHTING) == GL_TRUE;
  glPushAttrib(gl_state::kDrawAttributes);
  gl_state::SetCommonDrawState();
  gl_state::BeginScreenPass(width, height, 1.0, x, y);  // origin top-left, y down

  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  const_cast<CVL_TEXTURE&>(text.texture).Bind();  // Bind changes nothing of the object
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // additive: glyphs brighten what lies beneath

  GlPen pen(text, text.poolHandle ? gl_names::First(text.poolHandle) : text.listBase, x, y);
  vl::LayOutText(chars, text.lineHeight, pen);

  // Restore: blending and texturing end off and the depth test on, whatever they were.
  glPopAttrib();
  gl_state::EndScreenPass(cullFaceWasOn, lightingWasOn);
}

}  // namespace

const vl::TextOps kOps = {BuildGridLists, BuildGlyphLists, Print, ReleaseLists};

}  // namespace text_gl
