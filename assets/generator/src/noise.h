// Seeded 3D gradient noise (improved Perlin noise) and its fractal sums, evaluated on sky
// directions so that every face of a box samples one continuous field.
#pragma once
#include <cstdint>
#include "vec3.h"

class Noise3 {
 public:
  explicit Noise3(uint64_t seed);
  // Gradient noise in about [-1, 1].
  float At(Vec3 p) const;
  // Fractal sum of `octaves` layers, each twice the frequency and `gain` times the amplitude.
  float Fbm(Vec3 p, int octaves, float gain = 0.5f) const;
  // Ridged sum: sharp bright crests, for filaments and dust lanes; about [0, 1].
  float Ridged(Vec3 p, int octaves, float gain = 0.5f) const;

 private:
  uint8_t perm_[512];
};
