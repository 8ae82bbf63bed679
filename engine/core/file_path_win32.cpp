// file_path_win32.cpp - Windows opens the data set's paths as they are written.
#include "file_path.h"

std::string vl::NativePath(const char* path) { return path ? path : ""; }

void vl::NativePathInPlace(char*) {}
