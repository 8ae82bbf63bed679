// saver_settings_win32.cpp - the settings store on Windows: the registry readers of host and
// scene (each with its own rules) and the host's writer.
#include "saver_settings.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

namespace {

// Opens (creating when missing) a key under HKCU; returns 0 when no handle results.
HKEY OpenOrCreate(const char* path, REGSAM access) {
  // A missing key is created empty, even for a reader, which then finds no values and keeps its
  // defaults. The callers' branch for a null handle is therefore taken on a real failure, not on a
  // first run.
  HKEY key = 0;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, access, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return 0;
  return key;
}

// Reads one 4-byte value into field; a missing or odd-sized value leaves it as it was.
void ReadDword(HKEY key, const char* name, int32_t& field) {
  // The size goes in as the room available and comes back as the value's length. A longer value
  // fails the query and a shorter one fails the size test. The type is not looked at, so any
  // four-byte value is accepted.
  DWORD value = 0, size = sizeof(value), type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
          ERROR_SUCCESS &&
      size == sizeof(value))
    field = static_cast<int32_t>(value);
}

// "Sets" for reading; when no handle results, a reader makes iRes 2 and reads nothing.
HKEY OpenSetsForReading(SaverSettings& s) {
  HKEY sets = OpenOrCreate(SV_SETS_SUBKEY, KEY_READ);
  if (!sets) s.iRes = 2;
  return sets;
}

void WriteDword(HKEY key, const char* name, int32_t field) {
  // The cast keeps the bits: -1 is stored as 0xFFFFFFFF and ReadDword turns it back into -1.
  DWORD value = static_cast<DWORD>(field);
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

}  // namespace

bool ReadInstallFolder(const char* productKey, wchar_t (&folder)[SV_PATH_CHARS]) {
  // The zeros also end a text that was stored without its terminator, because the query writes
  // only the bytes it has.
  memset(folder, 0, sizeof(folder));
  char keyPath[SV_PATH_CHARS];
  snprintf(keyPath, sizeof(keyPath), SV_KEY_FORMAT, productKey);
  HKEY key = OpenOrCreate(keyPath, KEY_READ);
  if (!key) return false;
  DWORD size = sizeof(folder), type = 0;
  const LONG read =
      RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(folder), &size);
  RegCloseKey(key);
  const bool text = type == REG_SZ || type == REG_EXPAND_SZ;
  // Only a value that fills all 260 characters without a zero gets here unterminated; a longer one
  // has already failed the query.
  const bool terminated = wmemchr(folder, L'\0', SV_PATH_CHARS) != nullptr;
  if (read != ERROR_SUCCESS || !text || !terminated || folder[0] == L'\0') {
    memset(folder, 0, sizeof(folder));
    return false;
  }
  return true;
}

bool ReadInstallFolder(const char* productKey, char (&folder)[SV_PATH_CHARS]) {
  memset(folder, 0, sizeof(folder));
  wchar_t wide[SV_PATH_CHARS];
  if (!ReadInstallFolder(productKey, wide)) return false;
  // Set when a character has no exact match in the code page. WC_NO_BEST_FIT_CHARS matters here:
  // without it a similar letter could be put in silently, and the path would name another folder.
  BOOL lossy = FALSE;
  if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, folder, SV_PATH_CHARS, nullptr,
                          &lossy) <= 0 ||
      lossy) {
    memset(folder, 0, sizeof(folder));
    return false;
  }
  return true;
}

void HostLoadSettings(HostSettings& s) {
  char keyPath[SV_PATH_CHARS];
  snprintf(keyPath, sizeof(keyPath), SV_KEY_FORMAT, SV_PRODUCT_KEY);

  DWORD length = 0;  // in bytes, as the registry reports it
  if (HKEY key = OpenOrCreate(keyPath, KEY_READ)) {
    DWORD type = 0;
    length = sizeof(s.installFolder);
    if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(s.installFolder),
                         &length) != ERROR_SUCCESS)
      length = 0;
    s.installFolder[SV_PATH_CHARS - 1] = L'\0';
    RegCloseKey(key);
  }
  // Seven characters and the terminating zero at least, or the installation is broken.
  if (length / sizeof(wchar_t) < 8) {
    MessageBoxA(nullptr, "Application corrupt!\nReinstall please...", "Error", MB_ICONERROR);
    PostQuitMessage(0);
    return;
  }

  HKEY sets = OpenSetsForReading(s);
  if (!sets) return;
  // A missing value keeps what the field held, and the range applies to that.
  for (const SaverSetting& setting : kSaverSettings) {
    if (!setting.dialog) continue;
    ReadDword(sets, setting.name, s.*setting.field);
    s.*setting.field = HostValue(setting, s.*setting.field);
  }
  RegCloseKey(sets);
}

void HostSaveSettings(const HostSettings& s) {
  HKEY sets = OpenOrCreate(SV_SETS_SUBKEY, KEY_WRITE);
  if (!sets) return;
  for (const SaverSetting& setting : kSaverSettings)
    if (setting.dialog) WriteDword(sets, setting.name, s.*setting.field);
  RegCloseKey(sets);
}

void SceneLoadSettings(SaverSettings& s) {
  HKEY sets = OpenSetsForReading(s);
  if (!sets) return;
  for (const SaverSetting& setting : kSaverSettings)
    ReadDword(sets, setting.name, s.*setting.field);
  RegCloseKey(sets);
  ApplySceneRanges(s);
}
