// Font descriptions: the XML file that names a bitmap-font image and places each glyph in it.
// Portable (TinyXML-2 only); CVL_TEXT::LoadFromXML loads the image and builds the glyphs from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vl_errors.h"

namespace vl {

// One character element: the glyph's rectangle in the font image, in texels.
struct FontGlyphSpec {
  int code;
  int x, y, width, height;
};

struct FontDescription {
  std::string imageFile;        // "file", as written (relative paths stay relative)
  bool measureByAlpha = false;  // mode "AUTO" with method "BYALPHA"
  int inkThreshold = 255;       // least alpha that counts as ink ("minvalue"; 0 or missing: 255)
  std::vector<FontGlyphSpec> glyphs;  // in document order; a later code overrides an earlier one
};

// Reads the description at path into out. A description with no usable glyph, a key outside
// 0..255, a character without x, y, width or height, or a fontMetrics without "file" or "mode"
// is refused with VL_ERR_XML_CONTENT rather than read as garbage; a file that cannot be read
// or parsed gives VL_ERR_XML_FILE.
uint32_t ReadFontDescription(const char* path, FontDescription& out);

// The same from XML text held in memory (used by the reader above and by tests).
uint32_t ParseFontDescription(const char* xml, size_t length, FontDescription& out);

// atoi's reading of a decimal integer (leading white space, sign, digits; anything else 0),
// saturated to the int range instead of overflowing.
int ReadDecimal(const char* text);

}  // namespace vl
