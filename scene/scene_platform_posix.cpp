// scene_platform_posix.cpp - the scene's platform calls on Linux: the log under the XDG state
// folder, backslashes of the data set as slashes, Windows' rand formula.
#include "scene_platform.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

const char kPathSeparator = '/';

namespace {

// Why the log folder could not be had, for SayNoLog: the folder and the system's words.
std::string logFolderProblem;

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
    if (mkdir(partial, 0700) != 0 && errno != EEXIST) {
      logFolderProblem = std::string(partial) + ": " + std::strerror(errno);
      return false;
    }
    partial[i] = kept;
  }
  struct stat info;
  if (stat(path, &info) == 0 && S_ISDIR(info.st_mode)) return true;
  logFolderProblem = std::string(path) + ": not a folder";
  return false;
}

}  // namespace

void SayNoLog(const char* file, int errorNumber) {
  static bool said = false;
  if (said) return;
  said = true;
  const std::string why = errorNumber != 0 || logFolderProblem.empty()
                              ? std::string(file ? file : "log") + ": " + std::strerror(errorNumber)
                              : logFolderProblem;
  std::fprintf(stderr, "starvane: no log is written: %s\n", why.c_str());
}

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
  logFolderProblem = n < 0 ? "no $XDG_STATE_HOME and no $HOME" : "";
  if (n >= 0 && static_cast<size_t>(n) >= size) logFolderProblem = "its folder's path is too long";
  if (n < 0 || static_cast<size_t>(n) >= size || !MakeFolder(buffer)) {
    buffer[0] = '\0';
    return false;
  }
  return true;
}

namespace {

// One user runs several hacks at once (one per monitor), each with its own log: the first
// takes log.htm, the next log-2.htm, and so on. A process holds its name by an flock on the
// file for as long as it runs, so a name comes free when its process ends, however it ends.
constexpr int kMostLogs = 16;

struct HeldLog {
  std::string asked;  // the folder and name asked for
  std::string path;   // the file this process writes
  int fd = -1;        // holds the lock on path
};
HeldLog held;

// "log.htm" as the n-th log of its folder: "log.htm", "log-2.htm", ...
std::string NumberedName(const std::string& name, int n) {
  if (n == 1) return name;
  const size_t dot = name.rfind('.');
  const std::string suffix = "-" + std::to_string(n);
  return dot == std::string::npos || dot == 0 ? name + suffix
                                              : name.substr(0, dot) + suffix + name.substr(dot);
}

// The first name of the folder that no other running process holds; the asked name itself
// when none can be held (its lines may then mix with another process's).
void HoldLogName(const std::string& folder, const std::string& name) {
  if (held.fd >= 0) close(held.fd);
  held.fd = -1;
  held.asked = folder + "/" + name;
  held.path = held.asked;
  for (int n = 1; n <= kMostLogs; ++n) {
    const std::string path = folder + "/" + NumberedName(name, n);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      held.fd = fd;
      held.path = path;
      return;
    }
    close(fd);
  }
}

}  // namespace

bool LogFilePath(const char* fileName, char* buffer, size_t size) {
  char folder[4096];
  if (!LogFolder(folder, sizeof folder)) return false;
  if (held.asked != std::string(folder) + "/" + fileName) HoldLogName(folder, fileName);
  const int n = std::snprintf(buffer, size, "%s", held.path.c_str());
  return n >= 0 && static_cast<size_t>(n) < size;
}

std::string NativePath(const char* path) {
  std::string native = path ? path : "";
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::string ShownPath(const char* path) {
  const std::string native = NativePath(path);
  if (native.empty() || native[0] == '/') return native;
  char folder[4096];
  if (!getcwd(folder, sizeof folder)) return native;
  return std::string(folder) + "/" + native;
}

namespace {
uint32_t randomState = 1;
}

void PlatformSeed(unsigned seed) { randomState = seed; }
int PlatformRand() {
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int>((randomState >> 16) & 0x7FFF);
}
