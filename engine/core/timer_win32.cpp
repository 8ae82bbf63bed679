// timer_win32.cpp - CVL_TIMER on QueryPerformanceCounter, in milliseconds since VELO.dll loaded (as
// the runtime's clock() counted from process start). The counter is monotonic and 64 bits
// wide, so a run of any length never sees the clock wrap or step back.
#include "vl_timer.h"

#include <windows.h>

#include "timer_rules.h"

namespace {
int64_t Counter() {
  LARGE_INTEGER count = {};
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}

int64_t Frequency() {
  LARGE_INTEGER frequency = {};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

const int64_t kOrigin = Counter();
const int64_t kFrequency = Frequency();

int64_t Now() { return vl::CounterMilliseconds(Counter() - kOrigin, kFrequency); }
}  // namespace

void CVL_TIMER::Reset() { vl::TimerReset(*this, Now()); }
bool CVL_TIMER::GetTimer(int interval) { return vl::TimerPassed(*this, interval, Now()); }
float CVL_TIMER::GetTimerShift() { return vl::TimerSeconds(*this, Now()); }
