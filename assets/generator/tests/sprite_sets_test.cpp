// Sprite-set files: the header the scene reads, at least 26 pictures (so every start-up index
// 0..24 is usable), grey levels that the upper-four-bits correction keeps, and pictures with a
// sensible number of stars that differ from each other.
#include <gtest/gtest.h>

#include <set>

#include "sprite_sets.h"

TEST(SpriteSets, FilesHoldEveryPictureInTheSceneLayout) {
  for (int edge : {48, 80, 128}) {
    std::vector<uint8_t> file = SpriteSetFile(edge);
    const int n = file[0];
    ASSERT_GE(n, 26) << edge;
    EXPECT_EQ(file[2], edge);
    ASSERT_EQ(file.size(), 4u + static_cast<size_t>(n) * edge * edge);
    std::set<std::vector<uint8_t>> distinct;
    for (int k = 0; k < n; ++k) {
      std::vector<uint8_t> pic(file.begin() + 4 + k * edge * edge,
                               file.begin() + 4 + (k + 1) * edge * edge);
      int stars = 0;
      for (uint8_t v : pic) {
        EXPECT_EQ(v & 0x0F, 0) << "picture " << k << ": the correction would change " << int(v);
        if (v) {
          ++stars;
          EXPECT_GE(v, 64) << "picture " << k << ": too faint to read";
        }
      }
      // Enough stars to read as a shape, few enough that the rest still float freely.
      EXPECT_GT(stars, edge * edge / 40) << "edge " << edge << " picture " << k;
      EXPECT_LT(stars, edge * edge * 6 / 10) << "edge " << edge << " picture " << k;
      distinct.insert(pic);
    }
    EXPECT_EQ(static_cast<int>(distinct.size()), n) << "two pictures are the same";
  }
}

TEST(SpriteSets, SameBytesEveryTime) { EXPECT_EQ(SpriteSetFile(48), SpriteSetFile(48)); }
