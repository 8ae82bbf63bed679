// current_directory_win32.cpp - the current directory through Win32.
#include "current_directory.h"

#include <windows.h>

bool CurrentDirectory(char* buffer, size_t size) {
  if (size == 0) return false;
  DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(size), buffer);
  if (n == 0 || n >= size) {  // failed, or the buffer is too small (n is then the needed size)
    buffer[0] = '\0';
    return false;
  }
  return true;
}
