// vl_timer.h - CVL_TIMER: frame time and fixed intervals from a monotonic 64-bit millisecond
// clock (the performance counter on Windows, CLOCK_MONOTONIC on Linux, counted from when the
// engine library loaded).
#pragma once

#include "vl_api.h"

#include <cstdint>

// No constructor: a static instance starts at zero, any other holds no time until Reset.
class VELO_API CVL_TIMER {
 public:
  int64_t start;  // reference point (clock value, milliseconds)
  int64_t last;   // clock value of the most recent call

  void Reset();
  bool GetTimer(int interval);  // true (and start moves) once interval ms have passed
  float GetTimerShift();        // seconds since start, never negative
};
