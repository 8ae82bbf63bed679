// refresh_search_test.cpp - GetBestHZ's search and the scene's use of it, over lists of modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "refresh_search.h"

namespace {

struct Display {
  std::vector<int> rates;
  std::vector<int> asked;
  bool Offers(int rate) {
    asked.push_back(rate);
    return std::find(rates.begin(), rates.end(), rate) != rates.end();
  }
  int Best(int maxRate) {
    return vl::BestRefreshRate(maxRate, [this](int r) { return Offers(r); });
  }
};

TEST(RefreshSearch, HighestOfferedRateNotAboveTheMaximum) {
  struct Case {
    std::vector<int> rates;
    int max;
    int expected;
  };
  const Case cases[] = {
      {{60, 72}, 75, 72}, {{60, 72}, 72, 72}, {{60, 72}, 71, 60},
      {{60, 72}, 59, 0},  {{}, 75, 0},        {{1}, 5, 1},
  };
  for (const Case& c : cases) {
    Display d{c.rates, {}};
    EXPECT_EQ(d.Best(c.max), c.expected) << c.max;
  }
}

TEST(RefreshSearch, AsksDownwardsAndOnceForZero) {
  Display d{{}, {}};
  EXPECT_EQ(d.Best(3), 0);
  EXPECT_EQ(d.asked, (std::vector<int>{3, 2, 1}));

  Display zero{{0}, {}};  // a display whose only rate is 0 (as under Wine)
  EXPECT_EQ(zero.Best(0), 0);
  EXPECT_EQ(zero.asked, (std::vector<int>{0}));
}

// The scene asks with maxima 60, 61, ... 99 while the answer is below 60.
int SceneRefreshRate(Display& d) {
  int best = 0;
  for (int candidate = 60; candidate <= 99 && best < 60; ++candidate) best = d.Best(candidate);
  return best;
}

TEST(RefreshSearch, SceneRuleOverModeLists) {
  struct Case {
    std::vector<int> rates;
    int expected;
  };
  const Case cases[] = {
      {{60}, 60}, {{60, 75, 85}, 60}, {{59, 75}, 75}, {{56}, 56}, {{}, 0}, {{0}, 0}, {{100}, 0},
  };
  for (const Case& c : cases) {
    Display d{c.rates, {}};
    EXPECT_EQ(SceneRefreshRate(d), c.expected);
  }
}

}  // namespace
