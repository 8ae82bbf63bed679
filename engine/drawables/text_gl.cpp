// text_gl.cpp - the OpenGL half of CVL_TEXT: glyph display lists and Print.
#include "text_backend.h"

#include <GL/gl.h>

#include "font_metrics.h"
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
  GlPen(const CVL_TEXT& text, float x, float y) : text_(text), x_(x), y_(y) {}
  void StartLine(int line) override {
    glLoadIdentity();
    glTranslatef(x_, y_ + static_cast<float>(text_.lineHeight * line), 0.0f);
  }
  void Advance(int pixels) override { glTranslatef(static_cast<float>(pixels), 0.0f, 0.0f); }
  void Glyph(unsigned char code) override {
    glTranslatef(text_.glyphs[code].disp, 0.0f, 0.0f);
    // Without a loaded font there are no lists of ours: lists 0..255 may belong to others.
    if (text_.listBase != 0) glCallList(text_.listBase + code);
  }

 private:
  const CVL_TEXT& text_;
  float x_, y_;
};

void BuildGridLists(CVL_TEXT& text) {
  text.listBase = glGenLists(256);
  for (int code = 0; code < 256; ++code)
    CompileGlyph(text.listBase + code,
                 vl::GridGlyphQuad(code, text.texture.width, text.texture.height));
}

void BuildGlyphLists(CVL_TEXT& text) {
  text.listBase = glGenLists(256);
  for (int code = 0; code < 256; ++code) {
    const SVL_GLYPH& g = text.glyphs[code];
    const vl::FontGlyph glyph{g.left, g.top, g.right, g.bottom, g.disp};
    CompileGlyph(text.listBase + code, vl::RectGlyphQuad(glyph, text.glyphWidth[code],
                                                         text.texture.width, text.texture.height));
  }
}

void Print(const CVL_TEXT& text, float x, float y, float width, float height, const char* chars) {
  // Backup: the two switches that are restored as they were.
  const GLboolean cullFaceWasOn = glIsEnabled(GL_CULL_FACE);
  const GLboolean lightingWasOn = glIsEnabled(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, width, height, 0.0, -1.0, 1.0);  // origin top-left, y down
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(x, y, 0.0f);

  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, text.texture.glTexture);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // additive: glyphs brighten what lies beneath

  GlPen pen(text, x, y);
  vl::LayOutText(chars, text.lineHeight, pen);

  // Restore: blending and texturing end off and the depth test on, whatever they were.
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  if (lightingWasOn) glEnable(GL_LIGHTING);
  if (cullFaceWasOn) glEnable(GL_CULL_FACE);
}

}  // namespace

const vl::TextOps kOps = {BuildGridLists, BuildGlyphLists, Print};

}  // namespace text_gl
