// Improved Perlin noise with a permutation shuffled from the seed.
#include "noise.h"

#include "rng.h"

// Builds a seeded permutation table and hashes lattice corners through it to get repeatable
// gradient noise. At blends the gradients of the eight corners around a point, and Fbm and Ridged
// sum it over octaves. The table is only read after construction, so threads can share one object.
Noise3::Noise3(uint64_t seed) {
  Rng rng(seed);
  for (int i = 0; i < 256; ++i) perm_[i] = static_cast<uint8_t>(i);
  for (int i = 255; i > 0; --i) {
    int j = static_cast<int>(rng.Next() % static_cast<uint64_t>(i + 1));
    uint8_t t = perm_[i];
    perm_[i] = perm_[j];
    perm_[j] = t;
  }
  // The second copy spares wrapping in At: a table value plus a coordinate reaches 510, and the +1
  // neighbour 511.
  for (int i = 0; i < 256; ++i) perm_[256 + i] = perm_[i];
}

// Slope and curvature are zero at 0 and 1, so cells join without visible creases.
static inline float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
static inline float Lerp(float a, float b, float t) { return a + t * (b - a); }
static inline float Grad(int h, float x, float y, float z) {
  h &= 15;
  float u = h < 8 ? x : y;
  float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
  return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

float Noise3::At(Vec3 p) const {
  // Floor, unlike a cast, also works below zero: -0.25 gives cell -1, masked to 255, and fraction
  // 0.75.
  float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  int X = static_cast<int>(fx) & 255, Y = static_cast<int>(fy) & 255,
      Z = static_cast<int>(fz) & 255;
  float x = p.x - fx, y = p.y - fy, z = p.z - fz;
  float u = Fade(x), v = Fade(y), w = Fade(z);
  int A = perm_[X] + Y, AA = perm_[A] + Z, AB = perm_[A + 1] + Z;
  int B = perm_[X + 1] + Y, BA = perm_[B] + Z, BB = perm_[B + 1] + Z;
  return Lerp(
      Lerp(Lerp(Grad(perm_[AA], x, y, z), Grad(perm_[BA], x - 1, y, z), u),
           Lerp(Grad(perm_[AB], x, y - 1, z), Grad(perm_[BB], x - 1, y - 1, z), u), v),
      Lerp(Lerp(Grad(perm_[AA + 1], x, y, z - 1), Grad(perm_[BA + 1], x - 1, y, z - 1), u),
           Lerp(Grad(perm_[AB + 1], x, y - 1, z - 1), Grad(perm_[BB + 1], x - 1, y - 1, z - 1), u),
           v),
      w);
}

float Noise3::Fbm(Vec3 p, int octaves, float gain) const {
  float sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * At(p);
    norm += amp;
    amp *= gain;
    // Rotate a little between octaves so the lattice never lines up.
    p = Vec3(p.x * 1.6f + p.z * 1.2f, p.y * 2.0f, p.z * 1.6f - p.x * 1.2f) + Vec3(5.3f, 1.7f, 9.1f);
  }
  // Dividing by the summed amplitudes keeps the range independent of the octave count, which must
  // be at least 1.
  return sum / norm;
}

float Noise3::Ridged(Vec3 p, int octaves, float gain) const {
  float sum = 0, amp = 1, norm = 0, weight = 1;
  for (int i = 0; i < octaves; ++i) {
    float n = 1 - std::fabs(At(p));
    n *= n * weight;
    // Each octave is weighted by the one before, so detail gathers on crests: noise 0.4 gives 0.6
    // squared, 0.36, and a next weight of 0.54.
    weight = Clamp01(n * 1.5f);
    sum += amp * n;
    norm += amp;
    amp *= gain;
    p = Vec3(p.x * 1.6f + p.z * 1.2f, p.y * 2.0f, p.z * 1.6f - p.x * 1.2f) + Vec3(2.9f, 7.3f, 3.1f);
  }
  return sum / norm;
}
