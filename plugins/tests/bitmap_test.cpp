// CKorPIC_IMAGE::CreateBitmap: bitmaps made for the screen's device context, read back with
// GetDIBits.
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <vector>

#include "KorPlugInC.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Owns a copy of the pixels in a buffer from ::operator new, which the destructor releases through
// whatever image.data then holds. The memset also clears the palette, so a palette index a test
// does not set is black.
struct Record {
  SKorIMAGE image;
  Record(int32_t width, int32_t height, int32_t bpp, const Bytes& pixels) {
    memset(&image, 0, sizeof image);
    image.width = width;
    image.height = height;
    image.bpp = bpp;
    // The extra byte keeps the request above zero for an empty pixel list.
    image.data = static_cast<unsigned char*>(::operator new(pixels.size() + 1));
    memcpy(image.data, pixels.data(), pixels.size());
  }
  ~Record() { ::operator delete(image.data); }
  Bytes Pixels(size_t n) const { return Bytes(image.data, image.data + n); }
};

// The bitmap's pixels as top-down rows of 0x00RRGGBB.
std::vector<uint32_t> ReadBack(HDC dc, HBITMAP bitmap, int width, int height) {
  BITMAPINFO info;
  memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height asks GetDIBits for top-down rows; with a positive one pixels[0] would belong
  // to the bottom row.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // The fill makes a pixel GetDIBits left alone show up as 0xADBEEF after the masking below.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xDEADBEEF);
  EXPECT_EQ(height, GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS));
  // The top byte of a 32-bit BI_RGB pixel carries no colour, so it is cleared before comparing.
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

class CreateBitmap : public ::testing::Test {
 protected:
  void SetUp() override {
    // A null window gives the screen's context; if that fails, the ASSERT keeps the test body from
    // running.
    dc = GetDC(nullptr);
    ASSERT_NE(nullptr, dc);
  }
  void TearDown() override { ReleaseDC(nullptr, dc); }
  HDC dc = nullptr;
  CKorPIC_IMAGE ops;
};

TEST_F(CreateBitmap, RedPixelWithAndWithoutSwap) {
  // Windows reads 24-bit pixels as blue, green, red. Exchanging bytes 0 and 2 turns 255, 0, 0 into
  // 0, 0, 255, which is red; without the exchange the 255 is taken as blue.
  Record swapped(1, 1, 24, {255, 0, 0});
  HBITMAP bitmap = ops.CreateBitmap(&swapped.image, dc, true);
  ASSERT_NE(nullptr, bitmap);
  EXPECT_EQ((Bytes{0, 0, 255}), swapped.Pixels(3));     // the exchange stays in the record
  EXPECT_EQ(0xFF0000u, ReadBack(dc, bitmap, 1, 1)[0]);  // red
  DeleteObject(bitmap);

  Record plain(1, 1, 24, {255, 0, 0});
  bitmap = ops.CreateBitmap(&plain.image, dc, false);
  ASSERT_NE(nullptr, bitmap);
  EXPECT_EQ((Bytes{255, 0, 0}), plain.Pixels(3));
  EXPECT_EQ(0x0000FFu, ReadBack(dc, bitmap, 1, 1)[0]);  // blue
  DeleteObject(bitmap);
}

TEST_F(CreateBitmap, RowsKeepTheirOrderAndPaddedWidthsWork) {
  // 3 x 2, 24 bits (9-byte rows, padded to 12): top row red, green, blue; bottom row grey.
  Record image(3, 2, 24, {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 50, 50, 50, 200, 200, 200});
  const Bytes before = image.Pixels(18);
  HBITMAP bitmap = ops.CreateBitmap(&image.image, dc, false);
  ASSERT_NE(nullptr, bitmap);
  EXPECT_EQ(before, image.Pixels(18));  // flipped for the bitmap and back
  // No swap here, so the first pixel 255, 0, 0 reads back as blue 0x0000FF and the third as
  // 0xFF0000; 50 is 0x32 and 200 is 0xC8.
  const std::vector<uint32_t> expected = {0x0000FF, 0x00FF00, 0xFF0000,
                                          0x090909, 0x323232, 0xC8C8C8};
  EXPECT_EQ(expected, ReadBack(dc, bitmap, 3, 2));
  DeleteObject(bitmap);

  Record rgba(2, 1, 32, {10, 20, 30, 40, 50, 60, 70, 80});
  bitmap = ops.CreateBitmap(&rgba.image, dc, true);
  ASSERT_NE(nullptr, bitmap);
  // With the swap, 10, 20, 30 become red 0x0A, green 0x14 and blue 0x1E; the fourth bytes, 40 and
  // 80, do not show in the result.
  EXPECT_EQ((std::vector<uint32_t>{0x0A141E, 0x323C46}), ReadBack(dc, bitmap, 2, 1));
  DeleteObject(bitmap);
}

TEST_F(CreateBitmap, EightBitImageConvertsOnACopy) {
  for (bool swap : {true, false}) {
    Record image(2, 1, 8, {5, 0});
    // Palette entries take three bytes, so index 5 starts at 5 * 3 = 15. Index 0 stays black.
    image.image.palette[15] = 10;
    image.image.palette[16] = 20;
    image.image.palette[17] = 30;
    HBITMAP bitmap = ops.CreateBitmap(&image.image, dc, swap);
    ASSERT_NE(nullptr, bitmap);
    // Depth, indices and palette must be as before even when swapping, unlike the 24-bit record,
    // which keeps the exchange.
    EXPECT_EQ(8, image.image.bpp);
    EXPECT_EQ((Bytes{5, 0}), image.Pixels(2));
    EXPECT_EQ(10, image.image.palette[15]);
    const uint32_t colour = swap ? 0x0A141E : 0x1E140A;
    EXPECT_EQ((std::vector<uint32_t>{colour, 0}), ReadBack(dc, bitmap, 2, 1));
    DeleteObject(bitmap);
  }
}

TEST_F(CreateBitmap, NoBitmapWithoutPixelsOrForUnknownDepths) {
  // The buffer holds bytes here, so the zero width alone is the reason for the null result.
  Record zeroWidth(0, 1, 24, {1, 2, 3});
  EXPECT_EQ(nullptr, ops.CreateBitmap(&zeroWidth.image, dc, true));
  Record zeroWidth8(0, 1, 8, {1});
  EXPECT_EQ(nullptr, ops.CreateBitmap(&zeroWidth8.image, dc, true));
  Record fourBits(2, 2, 4, {1, 2, 3, 4});
  EXPECT_EQ(nullptr, ops.CreateBitmap(&fourBits.image, dc, true));
  Record deep(1, 1, 64, Bytes(8, 1));
  EXPECT_EQ(nullptr, ops.CreateBitmap(&deep.image, dc, true));
  // Two-byte pixels have no byte 2 of their own: swapRB leaves them alone.
  Record sixteen(1, 1, 16, {0x12, 0x34});
  // Either a bitmap or null is accepted; only the untouched pixel bytes are required.
  HBITMAP bitmap = ops.CreateBitmap(&sixteen.image, dc, true);
  EXPECT_EQ((Bytes{0x12, 0x34}), sixteen.Pixels(2));
  if (bitmap) DeleteObject(bitmap);
}

}  // namespace
