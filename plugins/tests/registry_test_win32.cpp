// registry_test_win32.cpp - the Win32 loader and FindFirstFile, as the registry tests ask them.
#include <windows.h>

#include <malloc.h>

#include "registry_test_platform.h"

namespace pictest {

// Answers the tests' questions from the process's module list, a directory search and the C
// runtime's heap; no call keeps state for another.
const char kSeparator = '\\';
const bool kNamesKeepCase = false;

// GetModuleHandleA takes no reference, so asking neither keeps the library loaded nor calls for a
// FreeLibrary.
bool IsLoaded(const std::string& path) { return GetModuleHandleA(path.c_str()) != nullptr; }

void* LoadedExport(const std::string& path, const char* name) {
  HMODULE module = GetModuleHandleA(path.c_str());
  return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}

// FindFirstFile's own order.
std::vector<std::string> SearchOrder(const std::string& folder, const char* extension) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*." + extension).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  // The search has already filled found with its first match, so the name is stored before the
  // next one is fetched.
  do names.push_back(found.cFileName);
  while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

size_t AllocatedSize(const void* block) { return _msize(const_cast<void*>(block)); }

}  // namespace pictest
