// usable_cores_posix_test.cpp - the affinity of usable_cores_test.cpp through sched_setaffinity
// (the calling thread's mask, which the threads it starts inherit, as under taskset).
#include <sched.h>

#include "usable_cores_platform.h"

std::vector<int> AllowedCores() {
  std::vector<int> cores;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cores;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cores.push_back(c);
  return cores;
}

bool RestrictToCores(const std::vector<int>& cores) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c : cores) CPU_SET(c, &set);
  return sched_setaffinity(0, sizeof set, &set) == 0;
}
