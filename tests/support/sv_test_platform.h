// sv_test_platform.h - what the test support asks of the system (sv_test_platform_win32.cpp,
// sv_test_platform_posix.cpp).
#pragma once

#include <string>

namespace svtest {

// The character that joins a folder and a name.
extern const char kPathSeparator;
// This process's id.
unsigned long CurrentProcessId();

}  // namespace svtest
