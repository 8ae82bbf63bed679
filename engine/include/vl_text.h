// vl_text.h - CVL_TEXT: text drawn with a bitmap font, on the OpenGL back end.
// A font is one image and 256 display lists, one per character code. Load cuts the image into
// a 16 x 16 grid; LoadFromXML reads a font description (fontMetrics / character elements) and
// may measure each glyph's visible width from the alpha channel ("BYALPHA").
#pragma once

#include "vl_gfx.h"
#include "vl_texture.h"

// A glyph's rectangle in the font image (texels, y down) and the pen move before it is drawn.
struct SVL_GLYPH {
  float left, top, right, bottom;
  float disp;
};

class VELO_API CVL_TEXT {
 public:
  CVL_TEXTURE texture;  // the font image
  uint32_t listBase;    // code c is drawn by display list listBase + c
  uint32_t poolHandle;  // the engine's own (padding): the glyph lists' entry
  CVL_GFX gfx;          // its construction resets the mode word: build text objects early
  int glyphWidth[256];  // pen advance after each glyph (LoadFromXML)
  int lineHeight;       // line height; twice it per tab, a quarter of it per space
  SVL_GLYPH glyphs[256];

  CVL_TEXT();
  explicit CVL_TEXT(const char* file);  // Load(file), result dropped
  CVL_TEXT(const CVL_TEXT&) = default;  // shares texture and display lists
  CVL_TEXT& operator=(const CVL_TEXT&) = default;
  virtual ~CVL_TEXT();  // deletes no lists, releases no texture

  // Results: 0; VL_ERR_NOT_INITIALISED; VL_ERR_XML_CONTENT / VL_ERR_XML_FILE (descriptions);
  // a CVL_TEXTURE::LoadFromFile result; VL_ERR_NO_BACKEND when the back end is not OpenGL
  // (the image is loaded all the same).
  uint32_t Load(const char* file);
  uint32_t LoadFromXML(const char* file);
  // printf-style text (cut to 2047 characters) with its first line's top-left corner at
  // (x, y) of a width x height screen, origin top-left. Afterwards blending and texturing are
  // off and the depth test is on.
  uint32_t Print(float x, float y, float width, float height, const char* format, ...);
};
