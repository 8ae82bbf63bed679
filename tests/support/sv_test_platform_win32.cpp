// sv_test_platform_win32.cpp - the test support on Windows (under Wine): build paths through
// drive Z:, backslashes.
#include <windows.h>

#include "sv_test_paths.h"
#include "sv_test_platform.h"

namespace svtest {

const char kPathSeparator = '\\';

unsigned long CurrentProcessId() { return GetCurrentProcessId(); }

// Wine maps drive Z: to the root of the Unix file system.
std::string BuildPath(const std::string& unixPath) {
  std::string p = "Z:" + unixPath;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

}  // namespace svtest
