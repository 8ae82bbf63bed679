// The settings dialog's language file.
#include <tinyxml2.h>

#include <cstring>

#include "fuzz_input.h"
#include "language_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tinyxml2::XMLDocument doc;
  if (doc.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) return 0;
  LanguageTexts texts;
  ReadLanguageTexts(doc, texts);
  // Every text is a terminated string inside its 128 bytes, whatever the file held.
  for (const auto& text : texts.text) {
    if (std::memchr(text, 0, LANG_TEXT_BYTES) == nullptr) __builtin_trap();
  }
  return 0;
}
