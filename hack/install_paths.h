// install_paths.h - where the installed hack finds the scene module and the data set: beside
// its own location, so that an installed tree works wherever its root is (/, a scratch root,
// a build's staging folder).
#pragma once
#include <string>

struct InstallPaths {
  std::string sceneModule;  // the scene module's full path
  std::string dataFolder;   // the folder the scene's relative paths start from
};

// From the path of the running program (/proc/self/exe). False when it cannot be read.
bool FindInstallPaths(InstallPaths& paths);
// The same from a given program path (portable: string work only).
InstallPaths InstallPathsBeside(const std::string& programPath);
