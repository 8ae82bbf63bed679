// Language file: which file, its conversion to Unicode, the warning box and writing the texts
// into the dialog.
#include "language_file.h"

#include <stdio.h>

#include <tinyxml2.h>

#include <string>

namespace {

// One buffer per id, filled at each dialog opening, kept until the process ends.
LanguageTexts g_languageTexts;

// A language file is a few kilobytes; anything far larger is not one.
const DWORD kMaxLanguageFileBytes = 1 << 20;

void ShowLanguageWarning() {
  MessageBoxA(nullptr, "Can't load language file!\nUse default language.", "ERROR!",
              MB_ICONWARNING);
}

// The translation shipped for the user's UI language, or nullptr.
const wchar_t* TranslationFile() {
  switch (PRIMARYLANGID(GetUserDefaultUILanguage())) {
    case LANG_GERMAN:
      return L"lang_de.xml";
    case LANG_FRENCH:
      return L"lang_fr.xml";
    case LANG_SPANISH:
      return L"lang_es.xml";
    case LANG_RUSSIAN:
      return L"lang_ru.xml";
  }
  return nullptr;
}

bool BuildPath(wchar_t (&path)[MAX_PATH], const wchar_t* installFolder, const wchar_t* file) {
  int n = _snwprintf(path, MAX_PATH, L"%ls\\%ls", installFolder, file);
  if (n < 0 || n >= MAX_PATH) {
    path[0] = L'\0';
    return false;
  }
  return true;
}

bool ChooseLanguageFile(wchar_t (&path)[MAX_PATH], const wchar_t* installFolder) {
  if (const wchar_t* translation = TranslationFile()) {
    if (BuildPath(path, installFolder, translation) &&
        GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) {
      return true;
    }
  }
  return BuildPath(path, installFolder, L"lang.xml");
}

bool ReadWholeFile(const wchar_t* path, std::string& bytes) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size = {};
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart <= kMaxLanguageFileBytes;
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = bytes.empty() ||
         (ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) &&
          read == bytes.size());
  }
  CloseHandle(file);
  return ok;
}

// The code page to read the file in: the declared one; without a declaration UTF-8 when the
// bytes are valid UTF-8 (the XML default), else the ANSI code page that such files were written
// in; an encoding this system does not know is read in the ANSI code page too.
UINT SourceCodePage(const std::string& bytes) {
  int declared = DeclaredEncoding(bytes.data(), bytes.size());
  if (declared > 0 && IsValidCodePage(static_cast<UINT>(declared))) {
    return static_cast<UINT>(declared);
  }
  if (declared == LANG_ENCODING_NONE &&
      (bytes.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                            static_cast<int>(bytes.size()), nullptr, 0) > 0)) {
    return CP_UTF8;
  }
  return CP_ACP;
}

// The file's text in UTF-8, the form the XML parser keeps (numeric character references such as
// "&#233;" come out of it in UTF-8 too).
bool ToUtf8(const std::string& bytes, UINT codePage, std::string& utf8) {
  utf8.clear();
  if (bytes.empty()) return true;
  const int length = static_cast<int>(bytes.size());
  int wideLength = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
  if (wideLength <= 0) return false;
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), length, &wide[0], wideLength);
  int utf8Length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (utf8Length <= 0) return false;
  utf8.resize(static_cast<size_t>(utf8Length));
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &utf8[0], utf8Length, nullptr, nullptr);
  return true;
}

LanguageReadResult LoadConverted(const wchar_t* path, LanguageTexts& texts) {
  std::string bytes, utf8;
  if (!ReadWholeFile(path, bytes) || !ToUtf8(bytes, SourceCodePage(bytes), utf8)) {
    return LANG_ERR_FILE;
  }
  tinyxml2::XMLDocument doc;
  if (doc.Parse(utf8.data(), utf8.size()) != tinyxml2::XML_SUCCESS) return LANG_ERR_FILE;
  return ReadLanguageTexts(doc, texts);
}

// A text of the store as UTF-16 for the wide window functions.
void Widen(const char* utf8, wchar_t (&wide)[LANG_TEXT_BYTES]) {
  if (MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, LANG_TEXT_BYTES) <= 0) wide[0] = L'\0';
}

}  // namespace

void AddLanguageTextToList(HWND dialog, int listId, LanguageTextId id) {
  wchar_t text[LANG_TEXT_BYTES];
  Widen(g_languageTexts.text[id], text);
  SendDlgItemMessageW(dialog, listId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void ApplyLanguageFile(HWND dialog, const wchar_t* installFolder) {
  wchar_t path[MAX_PATH];
  if (!ChooseLanguageFile(path, installFolder)) {  // would not fit: no such file
    ShowLanguageWarning();
    return;
  }
  if (LoadConverted(path, g_languageTexts) != LANG_OK) {
    ShowLanguageWarning();
    return;
  }
  for (int i = 0; i < LANG_TEXT_COUNT; ++i) {
    const char* text = g_languageTexts.text[i];
    int target = kLanguageTextTable[i].target;
    if (!text[0] || target == LANG_TARGET_LIST) continue;
    wchar_t wide[LANG_TEXT_BYTES];
    Widen(text, wide);
    if (target == LANG_TARGET_CAPTION) {
      SetWindowTextW(dialog, wide);
    } else {
      SetDlgItemTextW(dialog, target, wide);
    }
  }
}
