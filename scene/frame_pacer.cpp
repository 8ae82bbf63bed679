// frame_pacer.cpp - the due time of each frame.
#include "frame_pacer.h"

#include "frame_clock.h"

// Keeps one running due time: Start clears it, AwaitFrame waits for it, FrameBegun advances it.
void FramePacer::Start(int refreshRate, bool paced) {
  const int rate = refreshRate > 0 ? refreshRate : kFallbackRefreshRate;
  paced_ = paced;
  started_ = false;
  periodNs_ = 1000000000LL / rate;
  dueNs_ = 0;
}

void FramePacer::FrameBegun(int64_t nowNs) {
  if (!started_ || nowNs - dueNs_ >= periodNs_) {
    started_ = true;
    dueNs_ = nowNs + periodNs_;
    return;
  }
  // Due 100, period 16, begun at 110: next due 116, not 126, so lateness never accumulates.
  dueNs_ += periodNs_;
}

bool AwaitFrame(FramePacer& pacer) {
  if (!pacer.IsDue(FrameClockNow()) && !FrameSleepUntil(pacer.DueNs())) return false;
  // Read afresh, as the sleep took time.
  pacer.FrameBegun(FrameClockNow());
  return true;
}
