// texture_pad_test.cpp - power-of-two texture sides and the copy of images into texels.
#include <gtest/gtest.h>

#include <vector>

#include "texture_pad.h"

namespace {

TEST(TexturePad, SmallestPowerOfTwoNotBelowTheSize) {
  struct Case {
    int32_t size;
    uint32_t side;
  };
  // Zero and negative sizes still give a side of 1, exact powers such as 64 stay as they are, and
  // one step past a power doubles it: 1025 gives 2048.
  const Case cases[] = {{0, 1},   {1, 1},     {2, 2},       {3, 4},       {30, 32},
                        {64, 64}, {100, 128}, {1024, 1024}, {1025, 2048}, {-5, 1}};
  for (const Case& c : cases) EXPECT_EQ(vl::TextureSide(c.size), c.side) << c.size;
}

// 100 x 30 at 24 bits into 128 x 32: the image at the top-left, alpha 255, the rest unwritten.
TEST(TexturePad, TwentyFourBitImageGetsOpaqueAlphaAtTopLeft) {
  const int w = 100, h = 30;
  std::vector<unsigned char> image(w * h * 3);
  for (int i = 0; i < w * h; ++i) {
    // The index is split over two bytes so that each of the 3000 pixels differs and a shifted row
    // or column shows up; pixel 2999 holds 183 and 11.
    image[3 * i] = static_cast<unsigned char>(i);
    image[3 * i + 1] = static_cast<unsigned char>(i >> 8);
    image[3 * i + 2] = 7;
  }
  // The filler differs from the opaque alpha of 255, so a write into the 28 spare columns or 2
  // spare rows is caught.
  std::vector<unsigned char> texels(128 * 32 * 4, 0xAB);
  vl::CopyImageToTexels(image.data(), w, h, 24, texels.data(), 128);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 128; ++x) {
      const unsigned char* t = &texels[(y * 128 + x) * 4];
      if (x < w && y < h) {
        const int i = y * w + x;
        ASSERT_EQ(t[0], static_cast<unsigned char>(i));
        ASSERT_EQ(t[1], static_cast<unsigned char>(i >> 8));
        ASSERT_EQ(t[2], 7);
        ASSERT_EQ(t[3], 255);
      } else {
        ASSERT_EQ(t[0], 0xAB) << x << "," << y;
        ASSERT_EQ(t[3], 0xAB);
      }
    }
  }
}

TEST(TexturePad, ThirtyTwoBitImageKeepsAlpha) {
  const unsigned char image[2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<unsigned char> texels(2 * 4, 0);
  // Here the image fills its row exactly, so the bytes must match one for one, alphas 4 and 8
  // included.
  vl::CopyImageToTexels(image, 2, 1, 32, texels.data(), 2);
  EXPECT_EQ(texels, std::vector<unsigned char>(image, image + 8));
}

}  // namespace
