// timer_rules.h - the rules of CVL_TIMER for a given clock reading (portable). The class feeds
// them clock(); tests feed them a clock of their own.
#pragma once

#include "vl_timer.h"

namespace vl {

inline void TimerReset(CVL_TIMER& timer, int32_t now) { timer.start = timer.last = now; }

// Signed comparison: an interval of 0 or below passes on every call and moves start.
inline bool TimerPassed(CVL_TIMER& timer, int interval, int32_t now) {
  timer.last = now;
  if (static_cast<int64_t>(now) - timer.start < interval) return false;
  timer.start = now;
  return true;
}

// Seconds since start, in double precision rounded to float; start does not move.
inline float TimerSeconds(CVL_TIMER& timer, int32_t now) {
  timer.last = now;
  return static_cast<float>(static_cast<double>(static_cast<int64_t>(now) - timer.start) / 1000.0);
}

}  // namespace vl
