// Image operations on SKorIMAGE records: depth conversion, resampling and flips.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "image_ops.h"

namespace {

// A record that owns its buffer and whatever the operations put in its place.
struct TestImage {
  SKorIMAGE image;
  // Each buffer the record is known to have held, latest last. The constructor adds the first, so
  // back() is valid from then on.
  std::vector<unsigned char*> buffers;

  TestImage(int32_t width, int32_t height, int32_t bpp, std::vector<unsigned char> pixels) {
    memset(&image, 0, sizeof image);
    image.width = width;
    image.height = height;
    image.bpp = bpp;
    image.data = static_cast<unsigned char*>(::operator new(pixels.size() ? pixels.size() : 1));
    if (!pixels.empty()) memcpy(image.data, pixels.data(), pixels.size());
    buffers.push_back(image.data);
  }
  ~TestImage() {
    // Adds the current buffer only if it is not the last one kept, because a buffer listed twice
    // would be deleted twice. Just one replacement since the last Keep can be noticed here, so a
    // test that replaces the buffer twice must call Keep in between.
    if (image.data != buffers.back()) buffers.push_back(image.data);
    for (unsigned char* b : buffers) ::operator delete(b);
  }
  // Keeps the current buffer for release, so the next operation may replace it.
  void Keep() {
    if (image.data != buffers.back()) buffers.push_back(image.data);
  }
  std::vector<unsigned char> Bytes() const {
    // 15-bit pixels fill two bytes, but 15 / 8 gives 1, hence the special case: 2 x 1 pixels at 15
    // bits are 4 bytes.
    const size_t n =
        static_cast<size_t>(image.width) * image.height * (image.bpp == 15 ? 2 : image.bpp / 8);
    return std::vector<unsigned char>(image.data, image.data + n);
  }
};

using Bytes = std::vector<unsigned char>;

TEST(Resize, ShrinkingPicksTheLastSourcePixelOfEachPosition) {
  // 4 x 1 to 2 x 1: positions 0, 0.5, 1.0, 1.5 round to 0, 1, 1, 2 (outside).
  TestImage t(4, 1, 24, {10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42});
  // The old buffer stays allocated until the TestImage ends, so the new one cannot get the same
  // address and the pointer comparison below is reliable.
  unsigned char* before = t.image.data;
  ASSERT_EQ(KORPIC_OK, KorImage_Resize(&t.image, 2, 1));
  EXPECT_NE(before, t.image.data);  // a new buffer; the old one stays the caller's
  EXPECT_EQ(2, t.image.width);
  EXPECT_EQ(1, t.image.height);
  EXPECT_EQ(24, t.image.bpp);
  // Source pixels 1 and 2 (20.. and 30..) both round to target 1, and the later one overwrites the
  // earlier; the fourth falls on target 2, outside the new width.
  EXPECT_EQ((Bytes{10, 11, 12, 30, 31, 32}), t.Bytes());
}

TEST(Resize, EnlargingInterpolatesAndRepeatsTheLastPixelWhereTheRuleWritesNothing) {
  // 2 x 1 to 4 x 1: D[0] = S[0], D[1] = S[0] + (S[1] - S[0]) / 2 truncated; D[2] and D[3] are
  // left by the rule and repeat the last source pixel.
  TestImage t(2, 1, 32, {0, 100, 255, 7, 9, 201, 0, 8});
  ASSERT_EQ(KORPIC_OK, KorImage_Resize(&t.image, 4, 1));
  // The second pixel per channel: 0 + 9 / 2 = 4, 100 + 101 / 2 = 150, 255 - 255 / 2 = 127 and 7 +
  // 1 / 2 = 7. The fourth channel is interpolated like the others.
  EXPECT_EQ((Bytes{0, 100, 255, 7, 4, 150, 127, 7, 9, 201, 0, 8, 9, 201, 0, 8}), t.Bytes());
}

TEST(Resize, ColumnPassFollowsTheRowPass) {
  // 2 x 2 to 1 x 4: rows shrink to their first pixel, then the column of 2 grows to 4.
  TestImage t(2, 2, 24, {0, 0, 0, 99, 99, 99, 100, 50, 10, 99, 99, 99});
  ASSERT_EQ(KORPIC_OK, KorImage_Resize(&t.image, 1, 4));
  // The row pass leaves 0, 0, 0 above 100, 50, 10. The column pass then writes the first, the
  // midpoint 50, 25, 5, and the last pixel twice.
  EXPECT_EQ((Bytes{0, 0, 0, 50, 25, 5, 100, 50, 10, 100, 50, 10}), t.Bytes());
}

TEST(Resize, OnePixelSourceFillsTheWholeLine) {
  TestImage t(1, 1, 24, {1, 2, 3});
  // A single pixel has no neighbour to interpolate towards, so both passes have to repeat it: 3 *
  // 2 = 6 copies.
  ASSERT_EQ(KORPIC_OK, KorImage_Resize(&t.image, 3, 2));
  EXPECT_EQ((Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}), t.Bytes());
}

TEST(Resize, LargeEnlargementWritesEveryPixelWithinTheSourceRange) {
  // 3 x 1 of 0, 90, 200 to 1000 x 1: values rise monotonically from 0 to 200.
  TestImage t(3, 1, 24, {0, 0, 0, 90, 90, 90, 200, 200, 200});
  ASSERT_EQ(KORPIC_OK, KorImage_Resize(&t.image, 1000, 1));
  Bytes out = t.Bytes();
  EXPECT_EQ(0, out[0]);
  // Steps of 3 compare the first channel of neighbouring pixels. Equal neighbours are allowed,
  // since 1000 pixels cannot all differ within 0 to 200.
  for (size_t i = 3; i < out.size(); i += 3) EXPECT_LE(out[i - 3], out[i]) << i;
  EXPECT_EQ(200, out[out.size() - 1]);
}

TEST(Resize, ChecksComeInOrder) {
  // Each row pins one result and with it the order of the checks: the same size succeeds at 8 bits
  // while another size is refused, so the size comparison comes before the depth check.
  struct Case {
    const char* what;
    int32_t width, height, bpp;
    bool hasData;
    uint32_t newWidth, newHeight, expected;
  } cases[] = {
      {"no buffer", 2, 2, 24, false, 1, 1, KORPIC_ERR_NO_PIXELS},
      {"requested height 0", 2, 2, 24, true, 2, 0, KORPIC_ERR_ZERO_SIZE},
      {"requested width 0", 2, 2, 24, true, 0, 2, KORPIC_ERR_ZERO_SIZE},
      {"current width 0", 0, 2, 24, true, 2, 2, KORPIC_ERR_ZERO_SIZE},
      {"same size", 2, 2, 24, true, 2, 2, KORPIC_OK},
      {"same size, 8 bits", 2, 2, 8, true, 2, 2, KORPIC_OK},
      {"8 bits to another size", 2, 2, 8, true, 3, 2, KORPIC_ERR_UNSUPPORTED},
      {"16 bits to another size", 2, 2, 16, true, 1, 1, KORPIC_ERR_UNSUPPORTED},
  };
  for (const Case& c : cases) {
    // Sixteen bytes cover the 2 x 2 cases at each depth in the table; 24 bits need 12.
    TestImage t(c.width, c.height, c.bpp, Bytes(16, 0x5A));
    unsigned char* own = t.image.data;
    if (!c.hasData) t.image.data = nullptr;
    unsigned char* before = t.image.data;
    EXPECT_EQ(c.expected, KorImage_Resize(&t.image, c.newWidth, c.newHeight)) << c.what;
    EXPECT_EQ(before, t.image.data) << c.what;  // unchanged on failure and at the same size
    EXPECT_EQ(c.width, t.image.width) << c.what;
    t.image.data = own;
  }
}

TEST(Resize, AbsurdSizeReportsNoMemory) {
  TestImage t(2, 2, 32, Bytes(16, 1));
  // Four bytes times (2^32 - 1) squared is about 2^66, more than a 64-bit size can hold. The
  // request must fail without a wrapped, too small allocation, and the record keeps its width.
  EXPECT_EQ(KORPIC_ERR_NO_MEMORY, KorImage_Resize(&t.image, 0xFFFFFFFFu, 0xFFFFFFFFu));
  EXPECT_EQ(2, t.image.width);
}

TEST(ChangeColorDepth, PaletteExpandsTo24And32Bits) {
  for (int depth : {24, 32}) {
    TestImage t(2, 1, 8, {5, 0});
    // Index 5 occupies palette bytes 15 to 17.
    t.image.palette[15] = 10;
    t.image.palette[16] = 20;
    t.image.palette[17] = 30;
    // A nonzero byte in entry 0 tells a converted pixel with index 0 from one that was never
    // written.
    t.image.palette[0] = 1;
    ASSERT_EQ(KORPIC_OK, KorImage_ChangeColorDepth(&t.image, depth));
    EXPECT_EQ(depth, t.image.bpp);
    // The palette has no alpha, so the 32-bit result gets 255 for it.
    Bytes expected =
        depth == 24 ? Bytes{10, 20, 30, 1, 0, 0} : Bytes{10, 20, 30, 255, 1, 0, 0, 255};
    EXPECT_EQ(expected, t.Bytes()) << depth;
  }
}

TEST(ChangeColorDepth, FifteenBitsKeepFiveBitsPerChannel) {
  TestImage t(2, 1, 24, {255, 255, 255, 0x88, 0x44, 0x11});
  ASSERT_EQ(KORPIC_OK, KorImage_ChangeColorDepth(&t.image, 15));
  EXPECT_EQ(15, t.image.bpp);
  // 0x88 -> 10001, 0x44 -> 01000, 0x11 -> 00010: 0 10001 01 | 000 00010.
  EXPECT_EQ((Bytes{0x7F, 0xFF, 0x45, 0x02}), t.Bytes());
  // The next conversion installs a third buffer. Without Keep the destructor would know the first
  // and third only, and the 15-bit one would leak.
  t.Keep();
  ASSERT_EQ(KORPIC_OK, KorImage_ChangeColorDepth(&t.image, 32));
  // Five-bit values come back multiplied by 8, low bits lost: 31 gives 248, 17 gives 0x88, 8 gives
  // 0x40 and 2 gives 0x10. White therefore does not return to 255.
  EXPECT_EQ((Bytes{248, 248, 248, 255, 0x88, 0x40, 0x10, 255}), t.Bytes());
}

TEST(ChangeColorDepth, ThirtyTwoToTwentyFourDropsAlpha) {
  TestImage t(1, 2, 32, {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(KORPIC_OK, KorImage_ChangeColorDepth(&t.image, 24));
  EXPECT_EQ((Bytes{1, 2, 3, 5, 6, 7}), t.Bytes());
}

TEST(ChangeColorDepth, UnwritableOrUnreadableDepthsFail) {
  struct Case {
    // The first two pairs have a target depth that cannot be written, the last two a source depth
    // that cannot be read.
    int from, to;
  } cases[] = {{24, 8}, {24, 16}, {16, 24}, {12, 24}};
  for (const Case& c : cases) {
    TestImage t(2, 2, c.from, Bytes(16, 9));
    unsigned char* before = t.image.data;
    EXPECT_EQ(KORPIC_ERR_PIXEL, KorImage_ChangeColorDepth(&t.image, c.to)) << c.from << c.to;
    // The record holds the requested depth and a new buffer (its unwritten bytes zero).
    EXPECT_EQ(c.to, t.image.bpp);
    EXPECT_NE(before, t.image.data);
    // The source bytes are all 9, so a 0 shows that no pixel was carried over. After this failure
    // the old pixels exist only in the buffer the caller still holds.
    EXPECT_EQ(0, t.image.data[0]);
  }
}

TEST(ChangeColorDepth, RecordWithoutPixelsIsRefusedUnchanged) {
  SKorIMAGE image;
  memset(&image, 0, sizeof image);
  image.width = 4;
  image.height = 4;
  // Size and both depths are usable, which leaves the missing buffer as the only cause of the
  // error.
  image.bpp = 24;
  EXPECT_EQ(KORPIC_ERR_PIXEL, KorImage_ChangeColorDepth(&image, 32));
  EXPECT_EQ(nullptr, image.data);
  EXPECT_EQ(24, image.bpp);
}

TEST(Flips, ExchangeRowsAndPixels) {
  // 2 x 3, 8 bits: rows {1,2}, {3,4}, {5,6}.
  TestImage t(2, 3, 8, {1, 2, 3, 4, 5, 6});
  // With three rows only the outer two change places; {3, 4} is the middle row and stays.
  ASSERT_EQ(KORPIC_OK, KorImage_VerticalFlip(&t.image));
  EXPECT_EQ((Bytes{5, 6, 3, 4, 1, 2}), t.Bytes());
  // Works on the already flipped rows, so both flips together reverse all six bytes.
  ASSERT_EQ(KORPIC_OK, KorImage_HorizontalFlip(&t.image));
  EXPECT_EQ((Bytes{6, 5, 4, 3, 2, 1}), t.Bytes());

  TestImage wide(3, 1, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  ASSERT_EQ(KORPIC_OK, KorImage_HorizontalFlip(&wide.image));
  // Whole pixels move: 7, 8, 9 keep their byte order inside the pixel.
  EXPECT_EQ((Bytes{7, 8, 9, 4, 5, 6, 1, 2, 3}), wide.Bytes());

  TestImage narrow(1, 2, 32, {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(KORPIC_OK, KorImage_HorizontalFlip(&narrow.image));
  // With one pixel per row there is nothing to exchange.
  EXPECT_EQ((Bytes{1, 2, 3, 4, 5, 6, 7, 8}), narrow.Bytes());

  TestImage fifteen(2, 1, 15, {1, 2, 3, 4});
  ASSERT_EQ(KORPIC_OK, KorImage_HorizontalFlip(&fifteen.image));
  EXPECT_EQ((Bytes{3, 4, 1, 2}), fifteen.Bytes());
}

TEST(Flips, RefuseMissingPixelsAndUnknownDepths) {
  // The buffer is present, so the depth of 12 is what gets refused.
  TestImage t(2, 2, 12, Bytes(8, 0));
  EXPECT_EQ(KORPIC_ERR_FLIP_DEPTH, KorImage_VerticalFlip(&t.image));
  EXPECT_EQ(KORPIC_ERR_FLIP_DEPTH, KorImage_HorizontalFlip(&t.image));
  SKorIMAGE empty;
  memset(&empty, 0, sizeof empty);
  // A valid depth makes the null buffer the only fault of this record.
  empty.bpp = 24;
  EXPECT_EQ(KORPIC_ERR_NO_PIXELS, KorImage_VerticalFlip(&empty));
  EXPECT_EQ(KORPIC_ERR_NO_PIXELS, KorImage_HorizontalFlip(&empty));
}

}  // namespace
