// Tests of the sprite-set reader and its colour correction.
#include "sprite_set.h"

#include <gtest/gtest.h>

#include <string>

#include "star_field.h"
#include "temp_folder.h"

namespace {

// A sprite-set file: header N, byte1, E, byte3, then pictures filled by pixel(k, index).
std::string MakeSet(int n, int e, int pictures, uint8_t (*pixel)(int, int), uint8_t b1 = 0,
                    uint8_t b3 = 0) {
  std::string bytes;
  bytes += static_cast<char>(n);
  bytes += static_cast<char>(b1);
  bytes += static_cast<char>(e);
  bytes += static_cast<char>(b3);
  for (int k = 0; k < pictures; ++k)
    for (int i = 0; i < e * e; ++i) bytes += static_cast<char>(pixel(k, i));
  return bytes;
}

uint8_t Ramp(int, int i) { return static_cast<uint8_t>(i); }

TEST(SpriteSet, ReadsHeaderAndCountsStars) {
  struct Case {
    int n, e, stars;
  } cases[] = {{3, 64, 4096}, {2, 128, 16384}, {1, 1, 1}, {0, 0, 0}};
  for (const Case& c : cases) {
    TempFolder folder;
    folder.WriteFile("data\\res_med.usf", MakeSet(c.n, c.e, c.n, Ramp));
    SpriteSet set;
    ASSERT_TRUE(set.LoadFromFile("data\\res_med.usf")) << c.e;
    EXPECT_EQ(c.e, set.Edge());
    EXPECT_EQ(c.n, set.PictureCount());
    EXPECT_EQ(c.stars, set.StarCount());
    EXPECT_EQ(c.n - 1, set.UsablePictures());
  }
}

TEST(SpriteSet, ColourCorrectionKeepsTheUpperFourBits) {
  const uint8_t in[] = {0, 1, 15, 16, 17, 31, 32, 127, 240, 254, 255};
  const uint8_t out[] = {0, 0, 0, 16, 16, 16, 32, 112, 240, 240, 240};
  std::string bytes = {2, 0, 4, 0};
  for (int k = 0; k < 16; ++k) bytes += static_cast<char>(in[k % sizeof in]);
  SpriteSet set;
  set.Assign(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  set.CorrectColors();
  EXPECT_EQ(2, set.PictureCount());  // the header is not touched
  EXPECT_EQ(4, set.Edge());
  for (int k = 0; k < 16; ++k)
    EXPECT_EQ(out[k % sizeof in], set.Pixel(0, k / 4, k % 4)) << "input " << int(in[k % sizeof in]);
}

TEST(SpriteSet, BytesOneAndThreeAreIgnored) {
  TempFolder folder;
  folder.WriteFile("a.usf", MakeSet(3, 8, 3, Ramp, 0, 0));
  folder.WriteFile("b.usf", MakeSet(3, 8, 3, Ramp, 0xFF, 0x7E));
  SpriteSet a, b;
  ASSERT_TRUE(a.LoadFromFile("a.usf"));
  ASSERT_TRUE(b.LoadFromFile("b.usf"));
  a.CorrectColors();
  b.CorrectColors();
  EXPECT_EQ(a.Edge(), b.Edge());
  EXPECT_EQ(a.UsablePictures(), b.UsablePictures());
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 64; ++i) EXPECT_EQ(a.Pixel(k, i / 8, i % 8), b.Pixel(k, i / 8, i % 8));
}

TEST(SpriteSet, RefusesMissingFilesAndEdgesAbove128) {
  TempFolder folder;
  SpriteSet set;
  EXPECT_FALSE(set.LoadFromFile("data\\res_low.usf"));
  folder.WriteFile("big.usf", MakeSet(2, 129, 1, Ramp));
  EXPECT_FALSE(set.LoadFromFile("big.usf"));
  folder.WriteFile("max.usf", MakeSet(2, 128, 1, Ramp));
  EXPECT_TRUE(set.LoadFromFile("max.usf"));
}

TEST(SpriteSet, PicturesBeyondTheFileAreNotUsable) {
  struct Case {
    int n, e, written, usable;
  } cases[] = {
      {255, 64, 2, 6},   // 2 written + 4 in the 16384 slack bytes
      {255, 128, 1, 2},  // one written, one in the slack
      {10, 16, 0, 9},    // the slack holds 64 pictures of 16x16: N - 1 stays the limit
      {200, 128, 0, 1},  // header only: the slack holds exactly one picture
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.WriteFile("s.usf", MakeSet(c.n, c.e, c.written, Ramp));
    SpriteSet set;
    ASSERT_TRUE(set.LoadFromFile("s.usf"));
    EXPECT_EQ(c.usable, set.UsablePictures()) << c.n << " " << c.e;
    // Every usable picture reads inside the buffer (ASan checks the reads).
    for (int k = 0; k < set.UsablePictures(); ++k)
      for (int r = 0; r < c.e; ++r)
        for (int col = 0; col < c.e; ++col) (void)set.Pixel(k, r, col);
  }
}

TEST(SpriteSet, ShortAndEmptyFilesReadAsZero) {
  TempFolder folder;
  folder.WriteFile("empty.usf", "");
  folder.WriteFile("two.usf", std::string("\x05\x00", 2));
  SpriteSet set;
  ASSERT_TRUE(set.LoadFromFile("empty.usf"));
  EXPECT_EQ(0, set.Edge());
  EXPECT_EQ(-1, set.UsablePictures());
  ASSERT_TRUE(set.LoadFromFile("two.usf"));
  EXPECT_EQ(5, set.PictureCount());
  EXPECT_EQ(0, set.StarCount());
}

TEST(StarField, PlacementStaysOnTheShell) {
  static StarTable table;
  PlaceStars(table, 16384);
  ASSERT_EQ(16384, table.count);
  int inner = 0;
  for (int k = 0; k < table.count; ++k) {
    const Star& s = table.stars[k];
    for (float v : {s.x, s.y, s.z}) {
      EXPECT_GE(v, -995.0f);
      EXPECT_LE(v, 995.0f);
      // -200 < v < 200 is spread five times (multiples of 5); |v| in 200..500 is kept.
      float a = v < 0 ? -v : v;
      EXPECT_EQ(a, static_cast<float>(static_cast<int>(a)));
      if (a < 200 || a > 500) {
        EXPECT_EQ(0, static_cast<int>(a) % 5) << v;
      }
      if (a < 200) ++inner;
    }
    EXPECT_EQ(0.0f, s.vx);
    EXPECT_EQ(0.0f, s.vy);
    EXPECT_EQ(0.0f, s.vz);
    EXPECT_EQ(0.0f, s.brightness);
    EXPECT_EQ(0.9f, s.alpha);
  }
  // Only v in -39..39 lands inside +-200 after the spread: about 8% of the draws.
  EXPECT_GT(inner, 3 * 16384 * 6 / 100);
  EXPECT_LT(inner, 3 * 16384 * 10 / 100);
}

}  // namespace
