// scene_platform_posix.cpp - the scene's platform calls on Linux: the log under the XDG state
// folder, backslashes of the data set as slashes, Windows' rand formula.
#include "scene_platform.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char kPathSeparator = '/';

namespace {

// Makes the folder (its parents first) when missing; private to the user, as the log may name
// the user's home.
bool MakeFolder(const char* path) {
  char partial[4096];
  const size_t length = std::strlen(path);
  if (length == 0 || length >= sizeof partial) return false;
  std::memcpy(partial, path, length + 1);
  for (size_t i = 1; i <= length; ++i) {
    if (partial[i] != '/' && partial[i] != '\0') continue;
    const char kept = partial[i];
    partial[i] = '\0';
    if (mkdir(partial, 0700) != 0 && errno != EEXIST) return false;
    partial[i] = kept;
  }
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// The XDG base directory rules: $XDG_STATE_HOME when it is an absolute path, else
// $HOME/.local/state.
bool LogFolder(char* buffer, size_t size) {
  if (size == 0) return false;
  buffer[0] = '\0';
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  int n = -1;
  if (state && state[0] == '/') {
    n = std::snprintf(buffer, size, "%s/starvane", state);
  } else if (home && home[0] == '/') {
    n = std::snprintf(buffer, size, "%s/.local/state/starvane", home);
  }
  if (n < 0 || static_cast<size_t>(n) >= size || !MakeFolder(buffer)) {
    buffer[0] = '\0';
    return false;
  }
  return true;
}

std::string NativePath(const char* path) {
  std::string native = path ? path : "";
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

namespace {
uint32_t randomState = 1;
}

void PlatformSeed(unsigned seed) { randomState = seed; }
int PlatformRand() {
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int>((randomState >> 16) & 0x7FFF);
}
