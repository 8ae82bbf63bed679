// The dialog's translatable texts: the id table of the language file, the reader that fills one
// buffer per id from a parsed "lang.xml" document, and the file's declared encoding. Portable
// (TinyXML-2 only). Texts are held as the parser gives them: UTF-8 once the file was converted.
#pragma once
#include <stddef.h>

namespace tinyxml2 {
class XMLDocument;
}

#define LANG_TEXT_CHARS 127                        // characters kept of a value
#define LANG_TEXT_BYTES (LANG_TEXT_CHARS * 4 + 1)  // in UTF-8, and the terminating zero

// One entry per id of the language file, in the order of the table in language_texts.cpp.
enum LanguageTextId {
  LANG_CAPTION,
  LANG_ENGINEMODE,
  LANG_RESOLUTIONGROUP,
  LANG_BUTTON_APPLY,
  LANG_BUTTON_CANCEL,
  LANG_CHECK_MUSIC,
  LANG_CHECK_USEDEFAULTRES,
  LANG_RADIO_STANDART,
  LANG_RADIO_WIDE,
  LANG_AMBIENCE,
  LANG_SPRITES,
  LANG_SHOWGCLOUDS,
  LANG_SHOWGDCLOUDS,
  LANG_SHOWPLANETS,
  LANG_LOW,
  LANG_MEDIUM,
  LANG_HIGH,
  LANG_CHECK_EVERYMONITOR,
  LANG_TEXT_COUNT
};

// Where a text goes: the dialog's caption, a control by id, or a quality-list entry.
#define LANG_TARGET_CAPTION (-1)
#define LANG_TARGET_LIST 0

struct LanguageTextEntry {
  const char* id;  // the "id" attribute, compared case-sensitively
  int target;      // control id, LANG_TARGET_CAPTION or LANG_TARGET_LIST
};
extern const LanguageTextEntry kLanguageTextTable[LANG_TEXT_COUNT];

struct LanguageTexts {
  char text[LANG_TEXT_COUNT][LANG_TEXT_BYTES] = {};
};

// Results of reading a language file; every one but LANG_OK ends in the dialog's warning box.
enum LanguageReadResult {
  LANG_OK = 0,
  LANG_ERR_FILE,         // missing or not well-formed
  LANG_ERR_NO_LANGUAGE,  // no top-level "Language" element
  LANG_ERR_NO_ITEM,      // "Language" holds no "Item"
  LANG_ERR_NO_LANG,      // no "Lang" element: texts were read but are not to be applied
};

// Reads the Items of a parsed document into texts (later Items with the same id replace earlier
// ones, values are cut at 127 characters, never inside a UTF-8 sequence; unknown ids are ignored).
// Buffers of ids that the document does not name keep their contents.
LanguageReadResult ReadLanguageTexts(const tinyxml2::XMLDocument& doc, LanguageTexts& texts);

// Loads the file at path and reads it as above.
LanguageReadResult LoadLanguageFile(const char* path, LanguageTexts& texts);

// The code page that a language file's XML declaration names ("windows-1251", "utf-8",
// "iso-8859-5", ...): a Windows code-page number, LANG_ENCODING_UTF8 for a UTF-8 byte-order mark
// or name, LANG_ENCODING_NONE when nothing is declared, LANG_ENCODING_UNKNOWN for a name this
// table does not know.
#define LANG_ENCODING_UTF8 65001
#define LANG_ENCODING_NONE 0
#define LANG_ENCODING_UNKNOWN (-1)
int DeclaredEncoding(const char* data, size_t size);
