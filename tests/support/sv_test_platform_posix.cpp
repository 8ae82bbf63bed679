// sv_test_platform_posix.cpp - the test support natively: build paths as they are, slashes.
#include <unistd.h>

#include "sv_test_paths.h"
#include "sv_test_platform.h"

namespace svtest {

const char kPathSeparator = '/';

unsigned long CurrentProcessId() { return static_cast<unsigned long>(getpid()); }

std::string BuildPath(const std::string& unixPath) { return unixPath; }

}  // namespace svtest
