// texture_pad.cpp - power-of-two sizes and the copy of an image into texels.
#include "texture_pad.h"

namespace vl {

// Rounds image sides up to powers of two, then copies pixels into a buffer of that padded width,
// allocated by the caller in between.
uint32_t TextureSide(int32_t size) {
  uint32_t side = 1;
  // Passes after side reaches size change nothing: 300 stops at 512, zero or less stays at 1.
  for (int i = 0; i < 255; ++i)
    if (static_cast<int64_t>(side) < size && side < 0x80000000u) side *= 2;
  return side;
}

void CopyImageToTexels(const unsigned char* image, int32_t width, int32_t height, int32_t bpp,
                       unsigned char* texels, uint32_t textureWidth) {
  const int32_t bytesPerPixel = bpp / 8;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const unsigned char* pixel = image + (static_cast<int64_t>(y) * width + x) * bytesPerPixel;
      // Rows here are textureWidth apart, not width: with 300 padded to 512, row 1 starts at texel
      // 512.
      unsigned char* texel = texels + (static_cast<int64_t>(y) * textureWidth + x) * 4;
      texel[0] = pixel[0];
      texel[1] = pixel[1];
      texel[2] = pixel[2];
      texel[3] = bpp == 32 ? pixel[3] : 0xFF;
    }
  }
}

}  // namespace vl
