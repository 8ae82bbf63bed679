// usable_cores_win32_test.cpp - the affinity of usable_cores_test.cpp through
// SetProcessAffinityMask.
#include <windows.h>

#include "usable_cores_platform.h"

// Translates between the process's affinity mask and core numbers, bit c standing for core c; a
// failed query gives an empty list.
std::vector<int> AllowedCores() {
  std::vector<int> cores;
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return cores;
  for (int c = 0; c < static_cast<int>(sizeof(DWORD_PTR) * 8); ++c)
    if (process & (static_cast<DWORD_PTR>(1) << c)) cores.push_back(c);
  return cores;
}

bool RestrictToCores(const std::vector<int>& cores) {
  DWORD_PTR mask = 0;
  // Widened before the shift, since a plain int 1 cannot reach cores past 31; cores 0 and 2 give
  // mask 5.
  for (int c : cores) mask |= static_cast<DWORD_PTR>(1) << c;
  return SetProcessAffinityMask(GetCurrentProcess(), mask) != FALSE;
}
