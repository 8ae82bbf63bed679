// Resampling and quantisation of generator images.
#include "image.h"

#include <cmath>

// Carries the generator's float images from painting towards files. Downsample2 makes a half-size
// level from 2x2 blocks, ToBytes packs texels into the 8-bit rows that the encoders read, and
// SampleBilinear reads between texel centres with the edges held. Halving is integer division, so
// an odd last column or row is dropped.
ImageF Downsample2(const ImageF& src) {
  ImageF dst(src.width / 2, src.height / 2);
  for (int y = 0; y < dst.height; ++y)
    for (int x = 0; x < dst.width; ++x) {
      float* d = dst.At(x, y);
      const float *a = src.At(2 * x, 2 * y), *b = src.At(2 * x + 1, 2 * y);
      const float *c = src.At(2 * x, 2 * y + 1), *e = src.At(2 * x + 1, 2 * y + 1);
      for (int k = 0; k < 4; ++k) d[k] = 0.25f * (a[k] + b[k] + c[k] + e[k]);
    }
  return dst;
}

// Clamping comes before scaling, so the rounded value fits a byte and the cast cannot wrap.
static uint8_t Quantise(float v) {
  v = Clamp01(v);
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

Image8 ToBytes(const ImageF& src, int channels, bool encodeGamma) {
  Image8 out;
  out.width = src.width;
  out.height = src.height;
  out.channels = channels;
  out.bytes.resize(static_cast<size_t>(src.width) * src.height * channels);
  size_t n = static_cast<size_t>(src.width) * src.height;
  for (size_t i = 0; i < n; ++i) {
    const float* t = &src.texels[i * 4];
    // Clamped before pow because a negative base with a fractional exponent gives NaN. Linear 0.5
    // becomes 0.73, byte 186.
    for (int k = 0; k < 3; ++k)
      out.bytes[i * channels + k] =
          Quantise(encodeGamma ? std::pow(Clamp01(t[k]), 1.0f / 2.2f) : t[k]);
    if (channels == 4) out.bytes[i * 4 + 3] = Quantise(t[3]);
  }
  return out;
}

void SampleBilinear(const ImageF& img, float x, float y, float out[4]) {
  x -= 0.5f;
  y -= 0.5f;
  // Floor, not truncation: x = 0.25 shifts to -0.25, giving x0 = -1 and fx = 0.75, and both
  // columns clamp to 0.
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto clampi = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
  int xa = clampi(x0, img.width - 1), xb = clampi(x0 + 1, img.width - 1);
  int ya = clampi(y0, img.height - 1), yb = clampi(y0 + 1, img.height - 1);
  const float *p00 = img.At(xa, ya), *p10 = img.At(xb, ya), *p01 = img.At(xa, yb),
              *p11 = img.At(xb, yb);
  for (int k = 0; k < 4; ++k)
    out[k] = (p00[k] * (1 - fx) + p10[k] * fx) * (1 - fy) + (p01[k] * (1 - fx) + p11[k] * fx) * fy;
}
