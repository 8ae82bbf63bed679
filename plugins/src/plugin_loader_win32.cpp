// plugin_loader_win32.cpp - plug-in libraries through the Win32 loader (LoadLibraryEx,
// GetProcAddress, FreeLibrary) and the directory search (FindFirstFile).
#include "plugin_loader.h"

#include <windows.h>

#include <stdio.h>

const char kKorPathSeparator = '\\';
const bool kKorNamesKeepCase = false;

// Loads a library by its full path, its own imports from its folder, the folders the program
// added (the install folder) and the system folder only: never from the program's folder, the
// current folder or PATH. Without the loader's error boxes: the container shows no messages.
void* KorLoader_Open(const char* path) {
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
  if (length == 0 || length >= sizeof full) return nullptr;
  DWORD previous = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous);
  HMODULE module = LoadLibraryExA(full, nullptr,
                                  LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_USER_DIRS |
                                      LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Systems without the search flags: the library's folder first.
  if (module == nullptr && GetLastError() == ERROR_INVALID_PARAMETER)
    module = LoadLibraryExA(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  SetThreadErrorMode(previous, nullptr);
  return module;
}

void* KorLoader_Export(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void KorLoader_Close(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

bool KorLoader_SearchFolder(const char* folder, const char* extension, KorFoundFileFn found,
                            void* context) {
  char pattern[MAX_PATH];
  const int length = folder[0] != '\0'
                         ? snprintf(pattern, sizeof pattern, "%s\\*.%s", folder, extension)
                         : snprintf(pattern, sizeof pattern, "*.%s", extension);
  if (length < 0 || length >= static_cast<int>(sizeof pattern)) return false;

  WIN32_FIND_DATAA file;
  HANDLE search = FindFirstFileA(pattern, &file);
  if (search == INVALID_HANDLE_VALUE) return false;
  do found(file.cFileName, context);
  while (FindNextFileA(search, &file));
  FindClose(search);
  return true;
}
