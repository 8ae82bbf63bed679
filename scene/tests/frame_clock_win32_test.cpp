// The frame clock's sleep on Windows: a kernel wait that ends at its time (never before), or at
// once for a message of the thread that came after the thread last looked at its queue (so
// input still ends the saver within the frame), and that takes no processor time meanwhile.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "frame_clock.h"

namespace {

constexpr int64_t kMs = 1000000;

// The thread's processor time so far, in ns.
int64_t ThreadCpuNs() {
  FILETIME created, ended, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
  auto ns = [](const FILETIME& t) {
    return ((static_cast<int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 100;
  };
  return ns(kernel) + ns(user);
}

void EmptyQueue() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

TEST(FrameClock, SleepsUntilItsTimeWithoutProcessorTime) {
  EmptyQueue();
  const int64_t cpuBefore = ThreadCpuNs();
  const int64_t before = FrameClockNow();
  EXPECT_TRUE(FrameSleepUntil(before + 200 * kMs));
  const int64_t after = FrameClockNow();
  EXPECT_GE(after - before, 200 * kMs);  // never early
  // A spin would take the whole 200 ms.
  EXPECT_LT(ThreadCpuNs() - cpuBefore, 50 * kMs);
  EXPECT_TRUE(FrameSleepUntil(after - kMs));  // a time already past: at once
  FrameClockRelease();
}

TEST(FrameClock, AMessageEndsTheSleepAtOnce) {
  EmptyQueue();
  // Posted after the queue was looked at: the sleep does not begin.
  PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
  int64_t before = FrameClockNow();
  EXPECT_FALSE(FrameSleepUntil(before + 2000 * kMs));
  EXPECT_LT(FrameClockNow() - before, 1000 * kMs);
  EmptyQueue();

  // Posted by another thread during the sleep: it ends then.
  const DWORD self = GetCurrentThreadId();
  before = FrameClockNow();
  std::thread poster([self] {
    Sleep(50);
    PostThreadMessageA(self, WM_USER, 0, 0);
  });
  EXPECT_FALSE(FrameSleepUntil(before + 3000 * kMs));
  const int64_t slept = FrameClockNow() - before;
  poster.join();
  EXPECT_GE(slept, 40 * kMs);
  EXPECT_LT(slept, 2000 * kMs);
  EmptyQueue();
  FrameClockRelease();
}

}  // namespace
