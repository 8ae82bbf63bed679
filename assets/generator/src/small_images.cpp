// Particle and logo images.
#include "small_images.h"

#include <cmath>

#include "letters.h"
#include "parallel.h"

// Paints two small images in floating point, one texel at a time, from distance functions. The
// particle sums three Gaussians of the squared radius and multiplies them by a window that reaches
// zero at the inscribed circle, so the corners stay empty; the sum of 1.2 at the centre is clamped
// to 1. The logo averages 16 samples per texel of the distance to the lettering.
ImageF ParticleImage() {
  const int n = 128;
  ImageF img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float r2 = dx * dx + dy * dy;
      float window = r2 < 1 ? (1 - r2) * (1 - r2) : 0;
      float v = (0.8f * std::exp(-r2 / 0.02f) + 0.3f * std::exp(-r2 / 0.09f) +
                 0.1f * std::exp(-r2 / 0.35f)) *
                window;
      v = Clamp01(v);
      float* p = img.At(x, y);
      p[0] = p[1] = p[2] = v;
      p[3] = v;
    }
  return img;
}

ImageF LogoImage() {
  const int w = 256, h = 128, ss = 4;
  ImageF img(w, h);
  const char* word = "STARVANE";
  const float tracking = 0.34f, capHeight = 22.0f, stroke = 1.6f;
  float setWidth;
  // This first call only fetches the word's width, in units of cap height.
  TextDistance(word, tracking, 0, 0, &setWidth);
  const float left = (w - setWidth * capHeight) * 0.5f, baseline = 84.0f;
  ParallelFor(h, [&](int y) {
    for (int x = 0; x < w; ++x) {
      float cover = 0, glow = 0;
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          float px = x + (sx + 0.5f) / ss, py = y + (sy + 0.5f) / ss;
          float d =
              TextDistance(word, tracking, (px - left) / capHeight, (baseline - py) / capHeight) *
              capHeight;
          // Coverage is 1 up to d = 1.1 pixels and falls to 0 at 2.1.
          cover += Clamp01(stroke + 0.5f - d) > 0 ? Clamp01(stroke + 0.5f - d) : 0;
          glow += std::exp(-d * d / 40.0f);
        }
      cover /= ss * ss;
      glow /= ss * ss;
      // A thin line under the word, fading at both ends.
      float lineX = (x + 0.5f - left) / (setWidth * capHeight);
      // With the baseline at 84 this takes rows 92 and 93.
      float line = (std::fabs(y + 0.5f - (baseline + 9)) < 0.6f && lineX > 0 && lineX < 1)
                       ? 0.55f * std::sin(lineX * 3.14159265f)
                       : 0;
      float a = Clamp01(cover + line + glow * 0.22f);
      // Pale ice-blue letters with a deeper blue glow; the colour stays set where alpha is 0.
      Vec3 letter(0.93f, 0.97f, 1.0f), halo(0.45f, 0.65f, 1.0f);
      // Share of alpha owed to letters and line rather than glow.
      float k = a > 0 ? Clamp01((cover + line) / a) : 0;
      Vec3 c = Mix(halo, letter, k);
      float* p = img.At(x, y);
      p[0] = c.x;
      p[1] = c.y;
      p[2] = c.z;
      p[3] = a;
    }
  });
  return img;
}
