// Reader of the bitmap-font description (fontMetrics with character elements).
#include "font_description.h"

#include <cctype>
#include <climits>
#include <cstring>

#include <tinyxml2.h>

#include "file_path.h"

namespace vl {

int ReadDecimal(const char* text) {
  // A missing attribute or an empty element such as <x/> arrives here as null and so counts as 0.
  if (!text) return 0;
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = (*text++ == '-');
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Holding the value one above INT_MAX keeps the next multiplication by ten within 64 bits
    // however many digits follow, yet leaves room for INT_MIN: "-2147483648" survives exactly,
    // while the same digits without the sign end as 2147483647.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

namespace {

// Reads the text of the child element `name` of a character element; false when it is missing.
bool ReadChildInt(const tinyxml2::XMLElement* character, const char* name, int& value) {
  const tinyxml2::XMLElement* child = character->FirstChildElement(name);
  if (!child) return false;
  value = ReadDecimal(child->GetText());
  return true;
}

uint32_t ReadDocument(const tinyxml2::XMLDocument& doc, FontDescription& out) {
  // Starts from defaults so nothing of an earlier font survives in a reused out; a refusal further
  // down can still leave it partly filled.
  out = FontDescription();
  const tinyxml2::XMLElement* metrics = doc.FirstChildElement("fontMetrics");
  if (!metrics) return VL_ERR_XML_CONTENT;

  const char* file = metrics->Attribute("file");
  const char* mode = metrics->Attribute("mode");
  if (!file || !mode) return VL_ERR_XML_CONTENT;
  // Copied into the string because the attribute text belongs to doc, which the callers destroy on
  // return.
  out.imageFile = file;
  if (std::strcmp(mode, "AUTO") == 0) {
    // A missing method measures nothing, like any method other than BYALPHA.
    const char* method = metrics->Attribute("method");
    if (method && std::strcmp(method, "BYALPHA") == 0) {
      out.measureByAlpha = true;
      int threshold = ReadDecimal(metrics->Attribute("minvalue"));
      out.inkThreshold = threshold == 0 ? 255 : threshold;
    }
  }

  const tinyxml2::XMLElement* character = metrics->FirstChildElement("character");
  if (!character) return VL_ERR_XML_CONTENT;
  // Declared outside the loop, so a character without a key takes the code of the one before it,
  // or 0 if none came earlier.
  int code = 0;
  for (; character; character = character->NextSiblingElement("character")) {
    if (const char* key = character->Attribute("key")) {
      code = ReadDecimal(key);
      // BuildFontMetrics indexes its 256-entry tables with this code unchecked, so the range has
      // to be enforced here.
      if (code < 0 || code > 255) return VL_ERR_XML_CONTENT;
    }
    FontGlyphSpec glyph{code, 0, 0, 0, 0};
    if (!ReadChildInt(character, "x", glyph.x) || !ReadChildInt(character, "y", glyph.y) ||
        !ReadChildInt(character, "width", glyph.width) ||
        !ReadChildInt(character, "height", glyph.height))
      return VL_ERR_XML_CONTENT;
    out.glyphs.push_back(glyph);
  }
  return VL_OK;
}

}  // namespace

uint32_t ReadFontDescription(const char* path, FontDescription& out) {
  tinyxml2::XMLDocument doc;
  // The null test must come first, before NativePath sees the path. On this failure out is left
  // untouched.
  if (!path || doc.LoadFile(vl::NativePath(path).c_str()) != tinyxml2::XML_SUCCESS)
    return VL_ERR_XML_FILE;
  return ReadDocument(doc, out);
}

uint32_t ParseFontDescription(const char* xml, size_t length, FontDescription& out) {
  tinyxml2::XMLDocument doc;
  if (!xml || doc.Parse(xml, length) != tinyxml2::XML_SUCCESS) return VL_ERR_XML_FILE;
  return ReadDocument(doc, out);
}

}  // namespace vl
