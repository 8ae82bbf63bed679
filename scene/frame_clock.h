// frame_clock.h - the frame pacer's two platform calls: a monotonic clock and a sleep until a
// time on it. The sleep is a kernel wait (a high-resolution waitable timer on Windows,
// clock_nanosleep elsewhere), never a spin.
#pragma once

#include <cstdint>

// Monotonic time in nanoseconds.
int64_t FrameClockNow();
// Sleeps until FrameClockNow() reaches dueNs. On Windows a message that arrives for the
// calling thread (input, a timer, a close request) ends the sleep early: false then, so the
// caller's message loop handles it at once. True when the time has come.
bool FrameSleepUntil(int64_t dueNs);
// Releases the timer the sleeps use (the next sleep makes a new one).
void FrameClockRelease();
