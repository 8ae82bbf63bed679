// Applies the install folder's "lang.xml" to the settings dialog (Win32 side of the reader).
#pragma once
#include <windows.h>

#include "language_texts.h"

// Reads "<install folder>\lang.xml" into the process-wide texts and, when the file has its "Lang"
// element, writes every non-empty text into the dialog's caption or control. Any failure shows
// the single "Can't load language file!" warning; the dialog keeps its template texts.
void ApplyLanguageFile(HWND dialog, const char* installFolder);

// The current text of an id (empty until a language file supplied it).
const char* LanguageText(LanguageTextId id);
