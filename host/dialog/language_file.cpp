// Language file: path building, the warning box and writing the texts into the dialog.
#include "language_file.h"

#include <stdio.h>

namespace {

// One buffer per id, filled at each dialog opening, kept until the process ends.
LanguageTexts g_languageTexts;

void ShowLanguageWarning() {
  MessageBoxA(nullptr, "Can't load language file!\nUse default language.", "ERROR!",
              MB_ICONWARNING);
}

}  // namespace

const char* LanguageText(LanguageTextId id) { return g_languageTexts.text[id]; }

void ApplyLanguageFile(HWND dialog, const char* installFolder) {
  char path[MAX_PATH];
  int n = snprintf(path, sizeof path, "%s\\lang.xml", installFolder);
  if (n < 0 || n >= static_cast<int>(sizeof path)) {  // would not fit: no such file
    ShowLanguageWarning();
    return;
  }
  if (LoadLanguageFile(path, g_languageTexts) != LANG_OK) {
    ShowLanguageWarning();
    return;
  }
  for (int i = 0; i < LANG_TEXT_COUNT; ++i) {
    const char* text = g_languageTexts.text[i];
    int target = kLanguageTextTable[i].target;
    if (!text[0] || target == LANG_TARGET_LIST) continue;
    if (target == LANG_TARGET_CAPTION) {
      SetWindowTextA(dialog, text);
    } else {
      SetDlgItemTextA(dialog, target, text);
    }
  }
}
