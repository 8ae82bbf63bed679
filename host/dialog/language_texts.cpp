// The language file reader: "Language" / "Item id= value=" / "Lang", and the encoding named by
// the file's XML declaration.
#include "language_texts.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include <tinyxml2.h>

#include "dialog_ids.h"

// Turns a parsed language document into fixed-size texts and finds the code page a language file
// declares. The row number ties everything together: these rows, LanguageTextId and
// LanguageTexts::text must keep the same order, because ReadLanguageTexts stores a value under the
// index of the row whose id matches. DeclaredEncoding looks at the raw bytes, so a caller can
// convert them to UTF-8 before parsing. LoadLanguageFile takes the shorter path of load and read,
// without that conversion.
const LanguageTextEntry kLanguageTextTable[LANG_TEXT_COUNT] = {
    {"CAPTION", LANG_TARGET_CAPTION},
    {"ENGINEMODE", IDC_LABEL_ENGINEMODE},
    {"RESOLUTIONGROUP", IDC_GROUP_RESOLUTION},
    {"BUTTON_APPLY", IDC_BUTTON_APPLY},
    {"BUTTON_CANCEL", IDC_BUTTON_CANCEL},
    {"CHECK_MUSIC", IDC_CHECK_MUSIC},
    {"CHECK_USEDEFAULTRES", IDC_CHECK_DEFAULTRES},
    {"RADIO_STANDART", IDC_RADIO_STANDARD},
    {"RADIO_WIDE", IDC_RADIO_WIDE},
    {"AMBIENCE", IDC_LABEL_AMBIENCE},
    {"SPRITES", IDC_LABEL_SPRITES},
    {"SHOWGCLOUDS", IDC_CHECK_FOG},
    {"SHOWGDCLOUDS", IDC_CHECK_CLOUDS},
    {"SHOWPLANETS", IDC_CHECK_PLANETS},
    {"LOW", LANG_TARGET_LIST},
    {"MEDIUM", LANG_TARGET_LIST},
    {"HIGH", LANG_TARGET_LIST},
    {"CHECK_EVERYMONITOR", IDC_CHECK_EVERYMONITOR},
};

// Copies at most LANG_TEXT_CHARS characters and always terminates. A character is a UTF-8 lead
// byte with its continuation bytes (at most three); any other byte counts as one character.
static void CopyCut(char (&dst)[LANG_TEXT_BYTES], const char* src) {
  size_t n = 0;
  if (src) {
    // The worst case is 127 characters of 4 bytes, 508 in all, which leaves the last of the 509
    // bytes for the zero. The source's own zero is no continuation byte, so the inner loop cannot
    // run past the end of a string cut short inside a sequence.
    for (int chars = 0; chars < LANG_TEXT_CHARS && src[n]; ++chars) {
      ++n;
      for (int more = 0; more < 3 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80; ++more) {
        ++n;
      }
    }
  }
  // An Item without a value attribute arrives here as null and empties the text. The "" is there
  // because memcpy must not get a null pointer, even for zero bytes.
  memcpy(dst, src ? src : "", n);
  dst[n] = '\0';
}

LanguageReadResult ReadLanguageTexts(const tinyxml2::XMLDocument& doc, LanguageTexts& texts) {
  const tinyxml2::XMLElement* language = doc.FirstChildElement("Language");
  if (!language) return LANG_ERR_NO_LANGUAGE;
  const tinyxml2::XMLElement* item = language->FirstChildElement("Item");
  if (!item) return LANG_ERR_NO_ITEM;
  for (; item; item = item->NextSiblingElement("Item")) {
    const char* id = item->Attribute("id");
    if (!id) continue;
    for (int i = 0; i < LANG_TEXT_COUNT; ++i) {
      if (strcmp(id, kLanguageTextTable[i].id) == 0) {
        CopyCut(texts.text[i], item->Attribute("value"));
        break;
      }
    }
  }
  // Checked last, so texts is already changed when this fails; a caller that reads the store
  // directly sees the new values despite the error.
  if (!language->FirstChildElement("Lang")) return LANG_ERR_NO_LANG;
  return LANG_OK;
}

LanguageReadResult LoadLanguageFile(const char* path, LanguageTexts& texts) {
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile(path) != tinyxml2::XML_SUCCESS) return LANG_ERR_FILE;
  return ReadLanguageTexts(doc, texts);
}

namespace {

struct EncodingName {
  const char* name;
  int codePage;
};

// Names as the IANA registry spells them, compared without regard to case.
const EncodingName kEncodings[] = {
    {"utf-8", LANG_ENCODING_UTF8},
    {"utf8", LANG_ENCODING_UTF8},
    {"us-ascii", 20127},
    {"ascii", 20127},
    {"iso-8859-1", 28591},
    {"latin1", 28591},
    {"iso-8859-2", 28592},
    {"iso-8859-5", 28595},
    {"iso-8859-15", 28605},
    {"koi8-r", 20866},
    {"koi8-u", 21866},
    {"shift_jis", 932},
    {"gb2312", 936},
    {"big5", 950},
    {"euc-kr", 949},
};

// a points into the file's bytes and has no terminating zero, hence the explicit length.
bool SameNoCase(const char* a, size_t aLength, const char* b) {
  size_t bLength = strlen(b);
  if (aLength != bLength) return false;
  for (size_t i = 0; i < aLength; ++i) {
    if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// "windows-1251", "cp1251" and "ibm866"-like names carry the number themselves.
int NumberedCodePage(const char* name, size_t length) {
  for (const char* prefix : {"windows-", "cp", "ibm"}) {
    size_t p = strlen(prefix);
    // At most five digits may follow the prefix, so number stays below 100000 and cannot overflow.
    // "windows-1251" has p = 8 and length 12, and its four digits give 1251.
    if (length <= p || length > p + 5 || !SameNoCase(name, p, prefix)) continue;
    int number = 0;
    for (size_t i = p; i < length; ++i) {
      if (!isdigit(static_cast<unsigned char>(name[i]))) return LANG_ENCODING_UNKNOWN;
      number = number * 10 + (name[i] - '0');
    }
    // Zero must not be returned as a number: it equals LANG_ENCODING_NONE and would read as
    // "nothing declared".
    return number > 0 ? number : LANG_ENCODING_UNKNOWN;
  }
  return LANG_ENCODING_UNKNOWN;
}

}  // namespace

int DeclaredEncoding(const char* data, size_t size) {
  if (!data) return LANG_ENCODING_NONE;
  // The byte-order mark wins over whatever name the declaration gives.
  if (size >= 3 && memcmp(data, "\xEF\xBB\xBF", 3) == 0) return LANG_ENCODING_UTF8;
  // The declaration must open the file: "<?xml" ... "?>".
  if (size < 5 || memcmp(data, "<?xml", 5) != 0) return LANG_ENCODING_NONE;
  const char* end = static_cast<const char*>(memchr(data, '>', size));
  if (!end) return LANG_ENCODING_NONE;
  const size_t length = static_cast<size_t>(end - data);
  const char* key = nullptr;
  // The bound keeps the eight compared bytes before the '>', and the space required in front
  // rejects a longer name that merely ends in "encoding".
  for (size_t i = 5; i + 8 <= length; ++i) {
    if (memcmp(data + i, "encoding", 8) == 0 && isspace(static_cast<unsigned char>(data[i - 1]))) {
      key = data + i + 8;
      break;
    }
  }
  if (!key) return LANG_ENCODING_NONE;
  while (key < end && isspace(static_cast<unsigned char>(*key))) ++key;
  // From here on a malformed declaration is UNKNOWN, not NONE, so SourceCodePage goes to the ANSI
  // code page without trying UTF-8.
  if (key >= end || *key != '=') return LANG_ENCODING_UNKNOWN;
  ++key;
  while (key < end && isspace(static_cast<unsigned char>(*key))) ++key;
  if (key >= end || (*key != '"' && *key != '\'')) return LANG_ENCODING_UNKNOWN;
  const char quote = *key++;
  const char* close = static_cast<const char*>(memchr(key, quote, static_cast<size_t>(end - key)));
  if (!close) return LANG_ENCODING_UNKNOWN;
  const size_t nameLength = static_cast<size_t>(close - key);
  for (const EncodingName& e : kEncodings) {
    if (SameNoCase(key, nameLength, e.name)) return e.codePage;
  }
  return NumberedCodePage(key, nameLength);
}
