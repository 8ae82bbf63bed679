// timer_rules.h - the rules of CVL_TIMER for a given clock reading (portable). The class feeds
// them the engine's millisecond clock; tests feed them a clock of their own.
#pragma once

#include "vl_timer.h"

namespace vl {

inline void TimerReset(CVL_TIMER& timer, int64_t now) { timer.start = timer.last = now; }

// Milliseconds from start to now. A reading before start (a timer that holds no time yet, or
// one copied from elsewhere) counts as no time at all, never as a negative span.
inline int64_t TimerElapsed(const CVL_TIMER& timer, int64_t now) {
  return now > timer.start ? now - timer.start : 0;
}

// An interval of 0 or below passes on every call and moves start.
inline bool TimerPassed(CVL_TIMER& timer, int interval, int64_t now) {
  timer.last = now;
  if (TimerElapsed(timer, now) < interval) return false;
  timer.start = now;
  return true;
}

// Seconds since start, in double precision rounded to float; start does not move.
inline float TimerSeconds(CVL_TIMER& timer, int64_t now) {
  timer.last = now;
  return static_cast<float>(static_cast<double>(TimerElapsed(timer, now)) / 1000.0);
}

// A performance-counter reading as whole milliseconds, without the overflow of count * 1000
// (a counter of 10 MHz passes 2^63 / 1000 after about ten days).
inline int64_t CounterMilliseconds(int64_t count, int64_t frequency) {
  if (frequency <= 0 || count <= 0) return 0;
  return count / frequency * 1000 + count % frequency * 1000 / frequency;
}

}  // namespace vl
