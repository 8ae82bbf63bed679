// vl_timer.h - CVL_TIMER: frame time and fixed intervals from the runtime's clock().
#pragma once

#include "vl_api.h"

#include <cstdint>

// No constructor: a static instance starts at zero, any other holds no time until Reset.
class VELO_API CVL_TIMER {
 public:
  int32_t start;  // reference point (clock value, milliseconds)
  int32_t last;   // clock value of the most recent call

  void Reset();
  bool GetTimer(int interval);  // true (and start moves) once interval ms have passed
  float GetTimerShift();        // seconds since start
};
