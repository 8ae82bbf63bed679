// Images of the generator: float RGBA while painting (linear light, premultiplied where a
// layer says so), 8-bit RGB or RGBA when written.
#pragma once
#include <cstdint>
#include <vector>

#include "vec3.h"

struct ImageF {
  int width = 0, height = 0;
  std::vector<float> texels;  // r, g, b, a per texel, rows from the top
  ImageF() = default;
  ImageF(int w, int h) : width(w), height(h), texels(static_cast<size_t>(w) * h * 4, 0.0f) {}
  float* At(int x, int y) { return &texels[(static_cast<size_t>(y) * width + x) * 4]; }
  const float* At(int x, int y) const { return &texels[(static_cast<size_t>(y) * width + x) * 4]; }
};

struct Image8 {
  int width = 0, height = 0, channels = 4;  // 3 = RGB, 4 = RGBA
  std::vector<uint8_t> bytes;
};

// Halves width and height by averaging 2x2 blocks (texel centres stay on the same directions).
ImageF Downsample2(const ImageF& src);
// Rounds to bytes; with encodeGamma, linear light becomes display values (gamma 2.2) first.
// Alpha is never changed.
Image8 ToBytes(const ImageF& src, int channels, bool encodeGamma = true);
// Bilinear sample with clamped edges at texel coordinates (x, y) (texel centres at i + 0.5).
void SampleBilinear(const ImageF& img, float x, float y, float out[4]);
