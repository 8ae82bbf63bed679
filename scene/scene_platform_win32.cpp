// scene_platform_win32.cpp - the scene's platform calls on Windows: the log in the current
// directory, paths as written, the runtime's rand.
#include "scene_platform.h"

#include <windows.h>

#include <wchar.h>

#include <cstdio>
#include <cstdlib>

const char kPathSeparator = '\\';

// Read as UTF-16, whatever script the folder is in, then converted for the ANSI log; a folder
// whose converted form is longer than the buffer (two bytes a letter in the East Asian code
// pages) is cut after its last whole character that fits.
bool LogFolder(char* buffer, size_t size) {
  if (size == 0) return false;
  buffer[0] = '\0';
  wchar_t folder[MAX_PATH];
  DWORD n = GetCurrentDirectoryW(MAX_PATH, folder);
  if (n == 0 || n >= MAX_PATH) return false;  // failed, or longer than a path buffer holds
  for (int chars = static_cast<int>(n); chars > 0; --chars) {
    if (IS_HIGH_SURROGATE(folder[chars - 1])) continue;  // never half a pair
    const int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, folder, chars, buffer,
                                            static_cast<int>(size) - 1, nullptr, nullptr);
    if (written > 0) {
      buffer[written] = '\0';
      return true;
    }
  }
  return false;
}

bool LogFilePath(const char* fileName, char* buffer, size_t size) {
  const int n = snprintf(buffer, size, "%s", fileName);
  return n >= 0 && static_cast<size_t>(n) < size;
}

std::string NativePath(const char* path) { return path ? path : ""; }
std::string ShownPath(const char* path) { return NativePath(path); }
void SayNoLog(const char*, int) {}

void PlatformSeed(unsigned seed) { srand(seed); }
int PlatformRand() { return rand(); }
