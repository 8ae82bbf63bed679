// usable_cores_platform.h - setting the process's affinity for usable_cores_test.cpp
// (usable_cores_posix_test.cpp, usable_cores_win32_test.cpp).
#pragma once

#include <vector>

// The cores the process may run on now, by number.
std::vector<int> AllowedCores();
// Lets the process run on these cores only; false when the system refuses.
bool RestrictToCores(const std::vector<int>& cores);
