// timer.cpp - CVL_TIMER on the runtime's clock() (milliseconds: CLOCKS_PER_SEC is 1000).
#include "vl_timer.h"

#include <ctime>

#include "timer_rules.h"

static_assert(CLOCKS_PER_SEC == 1000, "the timer counts clock() ticks as milliseconds");

namespace {
int32_t Now() { return static_cast<int32_t>(std::clock()); }
}  // namespace

void CVL_TIMER::Reset() { vl::TimerReset(*this, Now()); }
bool CVL_TIMER::GetTimer(int interval) { return vl::TimerPassed(*this, interval, Now()); }
float CVL_TIMER::GetTimerShift() { return vl::TimerSeconds(*this, Now()); }
