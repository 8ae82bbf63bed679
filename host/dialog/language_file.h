// Applies the install folder's language file to the settings dialog (Win32 side of the reader).
#pragma once
#include <windows.h>

#include "language_texts.h"

// Picks the language file of the user's UI language when one is shipped ("lang_de.xml",
// "lang_fr.xml", "lang_es.xml", "lang_ru.xml"), "lang.xml" otherwise; reads it in the encoding its
// declaration names into the process-wide texts and, when the file has its "Lang" element, writes
// every non-empty text into the dialog's caption or control as Unicode. Any failure shows the
// single "Can't load language file!" warning; the dialog keeps its template texts.
void ApplyLanguageFile(HWND dialog, const wchar_t* installFolder);

// Adds the current text of an id (empty until a language file supplied it) to a list box.
void AddLanguageTextToList(HWND dialog, int listId, LanguageTextId id);
