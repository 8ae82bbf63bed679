// install_paths_posix.cpp - the installed tree, found from /proc/self/exe.
#include "install_paths.h"

#include <limits.h>
#include <unistd.h>

// The build names both places relative to the hack's folder (hack/CMakeLists.txt).
InstallPaths InstallPathsBeside(const std::string& programPath) {
  const std::string::size_type slash = programPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : programPath.substr(0, slash);
  InstallPaths p;
  p.sceneModule = folder + "/" SV_HACK_TO_MODULE;
  p.dataFolder = folder + "/" SV_HACK_TO_DATA;
  return p;
}

bool FindInstallPaths(InstallPaths& paths) {
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n <= 0) return false;
  exe[n] = '\0';
  paths = InstallPathsBeside(exe);
  return true;
}
