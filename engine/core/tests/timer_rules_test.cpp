// timer_rules_test.cpp - CVL_TIMER's rules driven by a clock of the test's own.
#include <gtest/gtest.h>

#include <vector>

#include "timer_rules.h"

namespace {

TEST(TimerRules, ZeroOrNegativeIntervalAlwaysPassesAndMovesStart) {
  for (int interval : {0, -1, -1000}) {
    CVL_TIMER t{};
    vl::TimerReset(t, 100);
    for (int64_t now : {100, 105, 5000}) {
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
  std::vector<int64_t> ticks;
  for (int64_t now = 0; now <= 3100; now += 16)
    if (vl::TimerPassed(t, 1000, now)) ticks.push_back(now);
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[0], 1008);  // first multiple of 16 at or after 1000
  EXPECT_EQ(ticks[1], 2016);  // 1008 + 1000 rounded up to the next call
  EXPECT_EQ(ticks[2], 3024);
  EXPECT_FALSE(vl::TimerPassed(t, 1000, 4023));
  EXPECT_EQ(t.start, 3024);
  EXPECT_EQ(t.last, 4023);
}

// A reading before start is no time at all: no negative frame time reaches the animation.
TEST(TimerRules, ReadingBeforeStartCountsAsNoTime) {
  CVL_TIMER t{};
  vl::TimerReset(t, 500);
  EXPECT_FALSE(vl::TimerPassed(t, 10, 400));
  EXPECT_EQ(t.start, 500);
  EXPECT_EQ(vl::TimerSeconds(t, 400), 0.0f);
  EXPECT_TRUE(vl::TimerPassed(t, 0, 400));  // an interval of 0 still passes
}

// Runs far longer than 2^31 ms (24.8 days) keep counting: no wrap, no negative span.
TEST(TimerRules, LongRunsNeitherWrapNorTurnNegative) {
  const struct {
    int64_t start, now;
    float seconds;
  } cases[] = {
      {0, 2147483647LL, 2147483.647f},                            // 24.8 days
      {2147483600LL, 2147483700LL, 0.1f},                         // across 2^31 ms
      {4294967200LL, 4294967400LL, 0.2f},                         // across 2^32 ms (49.7 days)
      {100LL * 86400 * 1000, 100LL * 86400 * 1000 + 16, 0.016f},  // after 100 days
  };
  for (const auto& c : cases) {
    CVL_TIMER t{};
    vl::TimerReset(t, c.start);
    EXPECT_FLOAT_EQ(vl::TimerSeconds(t, c.now), c.seconds) << c.start;
    EXPECT_EQ(t.last, c.now);
  }
  CVL_TIMER t{};
  vl::TimerReset(t, 2147483600LL);
  EXPECT_FALSE(vl::TimerPassed(t, 1000, 2147483600LL + 999));
  EXPECT_TRUE(vl::TimerPassed(t, 1000, 2147483600LL + 1000));
}

// Counter readings to milliseconds, also where count * 1000 would not fit in 64 bits.
TEST(TimerRules, CounterReadingsBecomeMilliseconds) {
  const struct {
    int64_t count, frequency, milliseconds;
  } cases[] = {
      {0, 10000000, 0},
      {9999, 10000000, 0},  // below one millisecond
      {10000, 10000000, 1},
      {15000000, 10000000, 1500},
      {9223372036854775807LL, 10000000, 922337203685477LL},  // the largest reading
      {9223372036854775807LL, 1000, 9223372036854775807LL},
      {3579545LL * 3600, 3579545, 3600000},  // an ACPI-rate counter after an hour
      {-5, 10000000, 0},                     // no reading before the origin
      {12345, 0, 0},                         // no counter frequency
  };
  for (const auto& c : cases)
    EXPECT_EQ(vl::CounterMilliseconds(c.count, c.frequency), c.milliseconds)
        << c.count << " / " << c.frequency;
}

}  // namespace
