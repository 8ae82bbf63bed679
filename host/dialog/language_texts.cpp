// The language file reader: "Language" / "Item id= value=" / "Lang", byte for byte, no code-page
// conversion (the values are in the system's ANSI code page).
#include "language_texts.h"

#include <string.h>

#include <tinyxml2.h>

#include "dialog_ids.h"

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
};

// Copies at most LANG_TEXT_BYTES - 1 bytes and always terminates.
static void CopyCut(char (&dst)[LANG_TEXT_BYTES], const char* src) {
  size_t n = src ? strnlen(src, LANG_TEXT_BYTES - 1) : 0;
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
  if (!language->FirstChildElement("Lang")) return LANG_ERR_NO_LANG;
  return LANG_OK;
}

LanguageReadResult LoadLanguageFile(const char* path, LanguageTexts& texts) {
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile(path) != tinyxml2::XML_SUCCESS) return LANG_ERR_FILE;
  return ReadLanguageTexts(doc, texts);
}
