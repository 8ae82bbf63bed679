// timer_rules_test.cpp - CVL_TIMER's rules driven by a clock of the test's own.
#include <gtest/gtest.h>

#include "timer_rules.h"

namespace {

TEST(TimerRules, ZeroOrNegativeIntervalAlwaysPassesAndMovesStart) {
  for (int interval : {0, -1, -1000}) {
    CVL_TIMER t{};
    vl::TimerReset(t, 100);
    for (int32_t now : {100, 105, 5000}) {
      EXPECT_TRUE(vl::TimerPassed(t, interval, now));
      EXPECT_EQ(t.start, now);
      EXPECT_EQ(t.last, now);
    }
  }
}

TEST(TimerRules, ShiftIsSecondsSinceStartAndKeepsGrowing) {
  CVL_TIMER t{};
  vl::TimerReset(t, 2000);
  EXPECT_EQ(vl::TimerSeconds(t, 2000), 0.0f);
  EXPECT_FLOAT_EQ(vl::TimerSeconds(t, 3500), 1.5f);
  EXPECT_FLOAT_EQ(vl::TimerSeconds(t, 4000), 2.0f);
  EXPECT_EQ(t.start, 2000);
  EXPECT_EQ(t.last, 4000);
  vl::TimerReset(t, 4016);
  EXPECT_EQ(vl::TimerSeconds(t, 4016), 0.0f);
}

// Polled every 16 ms, a 1000 ms timer ticks at the first call at or after 1000 ms, then counts
// from that call, so the ticks drift by up to one period.
TEST(TimerRules, IntervalCountsFromTheTickingCall) {
  CVL_TIMER t{};
  vl::TimerReset(t, 0);
  std::vector<int32_t> ticks;
  for (int32_t now = 0; now <= 3100; now += 16)
    if (vl::TimerPassed(t, 1000, now)) ticks.push_back(now);
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[0], 1008);  // first multiple of 16 at or after 1000
  EXPECT_EQ(ticks[1], 2016);  // 1008 + 1000 rounded up to the next call
  EXPECT_EQ(ticks[2], 3024);
  EXPECT_FALSE(vl::TimerPassed(t, 1000, 4023));
  EXPECT_EQ(t.start, 3024);
  EXPECT_EQ(t.last, 4023);
}

TEST(TimerRules, ComparisonIsSigned) {
  CVL_TIMER t{};
  vl::TimerReset(t, 500);
  EXPECT_FALSE(vl::TimerPassed(t, 10, 400));  // clock before start: negative elapsed time
  EXPECT_EQ(t.start, 500);
  EXPECT_FLOAT_EQ(vl::TimerSeconds(t, 400), -0.1f);
}

}  // namespace
