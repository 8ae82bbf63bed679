// usable_cores_win32.cpp - the cores of the process's affinity mask (start /affinity, a job).
#include <windows.h>

#include <thread>

#include "usable_cores.h"

int vl::UsableCores() {
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    int count = 0;
    for (; process != 0; process &= process - 1) ++count;
    return count;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}
