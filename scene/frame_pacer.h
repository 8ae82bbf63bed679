// frame_pacer.h - when each frame of the saver is due: one display refresh after the one
// before. Where presentation waits for the vertical blank the frames are due by the time they
// begin and nothing waits here; where it does not (a driver that ignores the interval, a
// virtual display) the frame loop sleeps until the frame is due instead of drawing frames
// nobody sees. Portable: the clock and the sleep are in frame_clock.h.
#pragma once

#include <cstdint>

constexpr int kFallbackRefreshRate = 60;  // Hz, when the display tells no rate

class FramePacer {
 public:
  // paced false: every frame is due at once (drawn as fast as the device draws).
  // A refresh rate of 0 or less (none found) paces at kFallbackRefreshRate.
  void Start(int refreshRate, bool paced);
  bool Paced() const { return paced_; }
  int64_t PeriodNs() const { return periodNs_; }
  // The clock time (ns) at which the next frame may begin; the first frame is due at once.
  int64_t DueNs() const { return dueNs_; }
  bool IsDue(int64_t nowNs) const { return !paced_ || !started_ || nowNs >= dueNs_; }
  // A frame begins at nowNs: the next one is due a period after this one was due. A frame
  // that began later than a whole period after it was due (a slow frame, a sleeping machine)
  // takes its own start as the new beat, so no run of hurried frames follows.
  void FrameBegun(int64_t nowNs);

 private:
  bool paced_ = false;
  bool started_ = false;
  int64_t periodNs_ = 0;
  int64_t dueNs_ = 0;
};

// The frame loop's wait: sleeps until the pacer's next frame is due and marks it begun (true),
// or returns false without a frame when a message for the thread came first; the caller's
// message loop handles it and asks again.
bool AwaitFrame(FramePacer& pacer);
