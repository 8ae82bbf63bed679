// timer_posix.cpp - CVL_TIMER on clock_gettime(CLOCK_MONOTONIC), in milliseconds since the
// library loaded. The clock never steps back with the wall clock and is 64 bits wide.
#include "vl_timer.h"

#include <time.h>

#include "timer_rules.h"

namespace {
int64_t MonotonicMilliseconds() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

const int64_t kOrigin = MonotonicMilliseconds();

int64_t Now() { return MonotonicMilliseconds() - kOrigin; }
}  // namespace

void CVL_TIMER::Reset() { vl::TimerReset(*this, Now()); }
bool CVL_TIMER::GetTimer(int interval) { return vl::TimerPassed(*this, interval, Now()); }
float CVL_TIMER::GetTimerShift() { return vl::TimerSeconds(*this, Now()); }
