// usable_cores_posix.cpp - the cores of the process's affinity mask (taskset, cgroups' cpusets).
#include <sched.h>

#include <thread>

#include "usable_cores.h"

int vl::UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}
