// usable_cores_test.cpp - the decoding workers follow the process's affinity: pinned to a few
// cores (as taskset or a job pins it), the count is theirs, not the machine's.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "usable_cores.h"
#include "usable_cores_platform.h"

namespace {

// Puts the process's affinity back as it was when the test ends.
class UsableCores : public ::testing::Test {
 protected:
  void SetUp() override {
    all_ = AllowedCores();
    ASSERT_FALSE(all_.empty());
  }
  void TearDown() override { RestrictToCores(all_); }
  std::vector<int> all_;
};

TEST_F(UsableCores, UnpinnedProcessHasAllItsCores) {
  EXPECT_EQ(vl::UsableCores(), static_cast<int>(all_.size()));
}

// Pinned to the first n cores it may use (or every second one: a mask with gaps), the count and
// the workers follow, also on a thread started afterwards (where the prefetch's workers run).
TEST_F(UsableCores, PinnedProcessSizesTheWorkersByItsAffinity) {
  struct Case {
    int cores;
    int stride;
    int workers;
  };
  const Case cases[] = {{1, 1, 1}, {2, 1, 1}, {2, 2, 1}, {3, 1, 2},
                        {4, 2, 3}, {7, 1, 6}, {9, 1, 6}};
  for (const Case& c : cases) {
    std::vector<int> pinned;
    for (size_t i = 0; i < all_.size() && static_cast<int>(pinned.size()) < c.cores;
         i += static_cast<size_t>(c.stride))
      pinned.push_back(all_[i]);
    if (static_cast<int>(pinned.size()) < c.cores) continue;  // a smaller machine
    ASSERT_TRUE(RestrictToCores(pinned)) << c.cores;
    EXPECT_EQ(vl::UsableCores(), c.cores) << c.cores << " stride " << c.stride;
    EXPECT_EQ(vl::DecodeWorkerLimit(vl::UsableCores()), c.workers) << c.cores;
    int onThread = 0;
    std::thread([&] { onThread = vl::UsableCores(); }).join();
    EXPECT_EQ(onThread, c.cores) << c.cores;
    ASSERT_TRUE(RestrictToCores(all_));
  }
}

}  // namespace
