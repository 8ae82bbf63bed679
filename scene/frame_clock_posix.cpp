// frame_clock_posix.cpp - the pacer's clock (CLOCK_MONOTONIC) and its sleep, an absolute
// clock_nanosleep. Nothing but the time ends the sleep (signals resume it).
#include "frame_clock.h"

#include <errno.h>
#include <time.h>

int64_t FrameClockNow() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

bool FrameSleepUntil(int64_t dueNs) {
  timespec due;
  due.tv_sec = static_cast<time_t>(dueNs / 1000000000LL);
  due.tv_nsec = static_cast<long>(dueNs % 1000000000LL);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
  }
  return true;
}

void FrameClockRelease() {}
