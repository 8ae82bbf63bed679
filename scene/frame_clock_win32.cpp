// frame_clock_win32.cpp - the pacer's clock (QueryPerformanceCounter) and its sleep: a
// waitable timer, high-resolution where Windows offers one (Windows 10 1803 and later), else a
// plain one with the system timer at 1 ms for as long as it is held. The wait also ends for
// any message of the thread, so input is handled without waiting out the frame.
#include "frame_clock.h"

#include <windows.h>

#include <mmsystem.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

HANDLE frameTimer = nullptr;
bool raisedTimerResolution = false;  // timeBeginPeriod(1) for a plain timer

HANDLE Timer() {
  if (frameTimer) return frameTimer;
  frameTimer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                      TIMER_ALL_ACCESS);
  if (!frameTimer) {
    frameTimer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    if (frameTimer && timeBeginPeriod(1) == TIMERR_NOERROR) raisedTimerResolution = true;
  }
  return frameTimer;
}

int64_t CounterFrequency() {
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<int64_t>(f.QuadPart);
  }();
  return frequency;
}

}  // namespace

int64_t FrameClockNow() {
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  const int64_t f = CounterFrequency();
  return count.QuadPart / f * 1000000000LL + count.QuadPart % f * 1000000000LL / f;
}

bool FrameSleepUntil(int64_t dueNs) {
  // A timer may fire a little before its time by the counter: the rest is slept again.
  for (int64_t left = dueNs - FrameClockNow(); left > 0; left = dueNs - FrameClockNow()) {
    HANDLE timer = Timer();
    LARGE_INTEGER due;
    due.QuadPart = -((left + 99) / 100);  // relative, in 100 ns units
    if (!timer || !SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
      // No timer to be had: a plain timed wait for messages, to the millisecond.
      const DWORD ms = static_cast<DWORD>((left + 999999) / 1000000);
      if (MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, 0) != WAIT_TIMEOUT) return false;
      continue;
    }
    // Flags 0: only messages that came after the caller last looked at its queue wake the wait.
    if (MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, 0) != WAIT_OBJECT_0) {
      CancelWaitableTimer(timer);
      return false;
    }
  }
  return true;
}

void FrameClockRelease() {
  if (frameTimer) CloseHandle(frameTimer);
  frameTimer = nullptr;
  if (raisedTimerResolution) timeEndPeriod(1);
  raisedTimerResolution = false;
}
