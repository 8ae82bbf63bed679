// temp_folder_posix.cpp - the log folder on Linux follows XDG_STATE_HOME: pointed into the
// test's own folder, so tests side by side never share a log and none lands in the home folder.
#include "temp_folder.h"

#include <cstdlib>

void PointLogFolderAt(const std::filesystem::path& folder) {
  setenv("XDG_STATE_HOME", folder.c_str(), 1);
}
