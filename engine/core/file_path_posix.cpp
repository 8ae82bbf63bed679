// file_path_posix.cpp - the data set's backslashes as the folder separator of Linux.
#include "file_path.h"

#include <algorithm>

std::string vl::NativePath(const char* path) {
  std::string native = path ? path : "";
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

void vl::NativePathInPlace(char* path) {
  for (char* p = path; p && *p; ++p)
    if (*p == '\\') *p = '/';
}
