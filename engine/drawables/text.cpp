// text.cpp - CVL_TEXT: loading bitmap fonts (grid or described) and printing; the shared part.
// Font descriptions and glyph metrics are read by the portable font_description / font_metrics,
// text layout by text_layout; the display lists and drawing are in text_gl.cpp.
#include "vl_text.h"

#include <cstdarg>
#include <cstring>

#include "backend.h"
#include "font_description.h"
#include "font_metrics.h"
#include "text_backend.h"
#include "text_layout.h"

static_assert(sizeof(SVL_GLYPH) == sizeof(vl::FontGlyph), "glyph records share one layout");

namespace {
// Null when the back end draws no text.
const vl::TextOps* Texts() {
  const vl::BackEnd* backEnd = vl::CurrentBackEnd();
  return backEnd ? backEnd->text : nullptr;
}
}  // namespace

CVL_TEXT::CVL_TEXT() : listBase(0), glyphWidth{}, lineHeight(0), glyphs{} {}

CVL_TEXT::CVL_TEXT(const char* file) : CVL_TEXT() { Load(file); }

CVL_TEXT::~CVL_TEXT() {}

uint32_t CVL_TEXT::Load(const char* file) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  const uint32_t loaded = texture.LoadFromFile(file, false);
  if (loaded != VL_OK) return loaded;
  lineHeight = static_cast<int>(texture.width / 16);
  const vl::TextOps* texts = Texts();
  if (!texts) return VL_ERR_NO_BACKEND;
  texts->buildGridLists(*this);
  return VL_OK;
}

uint32_t CVL_TEXT::LoadFromXML(const char* file) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  std::memset(glyphWidth, 0, sizeof glyphWidth);
  std::memset(glyphs, 0, sizeof glyphs);

  vl::FontDescription description;
  const uint32_t read = vl::ReadFontDescription(file, description);
  if (read != VL_OK) return read;
  const uint32_t loaded = texture.LoadFromFile(description.imageFile.c_str(), false);
  if (loaded != VL_OK) return loaded;

  vl::FontMetrics metrics;
  vl::BuildFontMetrics(description, texture.pixels, texture.width, texture.height, metrics);
  std::memcpy(glyphWidth, metrics.glyphWidth, sizeof glyphWidth);
  std::memcpy(glyphs, metrics.glyphs, sizeof glyphs);
  lineHeight = metrics.lineHeight;

  // The texels were only needed for measuring; the texture itself stays.
  delete[] texture.pixels;
  texture.pixels = nullptr;

  const vl::TextOps* texts = Texts();
  if (!texts) return VL_ERR_NO_BACKEND;
  texts->buildGlyphLists(*this);
  return VL_OK;
}

uint32_t CVL_TEXT::Print(float x, float y, float width, float height, const char* format, ...) {
  char chars[vl::kTextBufferSize];
  va_list args;
  va_start(args, format);
  vl::FormatText(chars, sizeof chars, format, args);
  va_end(args);
  const vl::TextOps* texts = Texts();
  if (!texts) return VL_ERR_NO_BACKEND;
  texts->print(*this, x, y, width, height, chars);
  return VL_OK;
}
