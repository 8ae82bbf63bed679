// scene_platform_win32.cpp - the scene's platform calls on Windows: the log in the current
// directory, paths as written, the runtime's rand.
#include "scene_platform.h"

#include <windows.h>

#include <cstdlib>

const char kPathSeparator = '\\';

bool LogFolder(char* buffer, size_t size) {
  if (size == 0) return false;
  DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(size), buffer);
  if (n == 0 || n >= size) {  // failed, or the buffer is too small (n is then the needed size)
    buffer[0] = '\0';
    return false;
  }
  return true;
}

std::string NativePath(const char* path) { return path ? path : ""; }

void PlatformSeed(unsigned seed) { srand(seed); }
int PlatformRand() { return rand(); }
