// Bitmap-font descriptions (the XML beside a font image).
#include "font_description.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vl::FontDescription font;
  const uint32_t result = vl::ParseFontDescription(reinterpret_cast<const char*>(data), size, font);
  if (result == VL_OK) {
    // An accepted description keeps to what its reader promises.
    if (font.glyphs.empty()) __builtin_trap();
    for (const vl::FontGlyphSpec& glyph : font.glyphs) {
      if (glyph.code < 0 || glyph.code > 255) __builtin_trap();
    }
  }
  return 0;
}
