// The music loop: stereo, the planned length, loud enough, never clipping, and the end leads into
// the start without a step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "music.h"

TEST(Music, LoopsWithoutAStepAndStaysInRange) {
  std::vector<int16_t> pcm = SynthesiseMusic();
  ASSERT_EQ(pcm.size(), static_cast<size_t>(kMusicRate) * kMusicSeconds * 2);
  const size_t frames = pcm.size() / 2;
  double sum = 0, maxStep = 0, sideDiff = 0;
  int peak = 0;
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < 2; ++c) {
      int v = pcm[2 * i + c];
      sum += double(v) * v;
      peak = std::max(peak, std::abs(v));
      if (i) maxStep = std::max(maxStep, std::fabs(double(v) - pcm[2 * (i - 1) + c]));
      if (c) sideDiff += std::abs(v - pcm[2 * i]);
    }
  double rms = std::sqrt(sum / pcm.size());
  EXPECT_GT(rms, 1500.0);              // audible
  EXPECT_LT(peak, 32767);              // never clipped
  EXPECT_GT(sideDiff / frames, 50.0);  // a stereo picture, not two equal channels
  for (int c = 0; c < 2; ++c) {
    double wrapStep = std::fabs(double(pcm[c]) - pcm[pcm.size() - 2 + c]);
    EXPECT_LE(wrapStep, 64.0) << "channel " << c << " jumps at the loop point";
  }
  EXPECT_EQ(SynthesiseMusic(), pcm);
}
