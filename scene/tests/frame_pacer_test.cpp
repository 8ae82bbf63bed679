// The frame pacer's beat: frames due one refresh apart, a late frame keeping the beat, a frame
// later than a whole refresh starting a new beat instead of a run of hurried frames; unpaced
// frames always due; a display without a rate paced at 60 Hz. And the real sleep, which must
// reach its time.
#include <gtest/gtest.h>

#include "frame_clock.h"
#include "frame_pacer.h"

namespace {

constexpr int64_t kMs = 1000000;

TEST(FramePacer, PeriodFollowsTheRateWithSixtyHertzWhenNoneWasFound) {
  const struct {
    int rate;
    int64_t periodNs;
  } cases[] = {{60, 16666666}, {75, 13333333}, {144, 6944444}, {0, 16666666}, {-5, 16666666}};
  for (const auto& c : cases) {
    FramePacer pacer;
    pacer.Start(c.rate, true);
    EXPECT_EQ(pacer.PeriodNs(), c.periodNs) << c.rate << " Hz";
  }
}

TEST(FramePacer, FramesAreDueOneRefreshAfterTheOneBefore) {
  FramePacer pacer;
  pacer.Start(50, true);  // 20 ms
  const int64_t start = 1000 * kMs;
  EXPECT_TRUE(pacer.IsDue(start));  // the first frame at once
  pacer.FrameBegun(start);
  EXPECT_EQ(pacer.DueNs(), start + 20 * kMs);
  EXPECT_FALSE(pacer.IsDue(start + 19 * kMs));
  EXPECT_TRUE(pacer.IsDue(start + 20 * kMs));

  // Begun 3 ms late (a timer that woke late, a busy machine): the next is still due on the
  // beat, so the rate holds over the run.
  pacer.FrameBegun(start + 23 * kMs);
  EXPECT_EQ(pacer.DueNs(), start + 40 * kMs);
  // Begun a little early (a timer that woke before its time): the beat holds as well.
  pacer.FrameBegun(start + 39 * kMs);
  EXPECT_EQ(pacer.DueNs(), start + 60 * kMs);
}

TEST(FramePacer, AFrameLaterThanAWholeRefreshStartsANewBeat) {
  FramePacer pacer;
  pacer.Start(50, true);
  const int64_t start = 0;
  pacer.FrameBegun(start);  // next due at 20 ms
  // The frame came 75 ms late (a slow frame or a pause): no three frames in a row at once to
  // catch up; the next is due a refresh after this one began.
  pacer.FrameBegun(start + 95 * kMs);
  EXPECT_EQ(pacer.DueNs(), start + 115 * kMs);
  EXPECT_FALSE(pacer.IsDue(start + 96 * kMs));
}

TEST(FramePacer, UnpacedFramesAreAlwaysDue) {
  FramePacer pacer;
  pacer.Start(60, false);
  pacer.FrameBegun(0);
  EXPECT_FALSE(pacer.Paced());
  EXPECT_TRUE(pacer.IsDue(1));
  // Starting again forgets the old beat.
  pacer.Start(60, true);
  EXPECT_TRUE(pacer.IsDue(1));
}

TEST(FramePacer, AwaitFrameSleepsUntilEachFrameIsDue) {
  FramePacer pacer;
  pacer.Start(100, true);  // 10 ms
  const int64_t before = FrameClockNow();
  int frames = 0;
  for (int i = 0; i < 12; ++i) frames += AwaitFrame(pacer) ? 1 : 0;
  const int64_t took = FrameClockNow() - before;
  ASSERT_EQ(frames, 12);
  // Eleven periods after the first frame, which is due at once.
  EXPECT_GE(took, 110 * kMs);
}

}  // namespace
