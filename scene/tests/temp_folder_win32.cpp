// temp_folder_win32.cpp - the log folder on Windows is the current directory: nothing to point.
#include "temp_folder.h"

void PointLogFolderAt(const std::filesystem::path&) {}
