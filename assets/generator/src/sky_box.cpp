// Sky box field: warped fractal noise lit in a few nebula colours, dust lanes, a band of the
// galaxy, and stars drawn from a power law of brightness.
#include "sky_box.h"

#include <cmath>

#include "noise.h"
#include "rng.h"

namespace {

const Noise3& Field() {
  static const Noise3 n(0x5157A7A11ull);
  return n;
}
const Noise3& Tint() {
  static const Noise3 n(0x7E11B0Bull);
  return n;
}

// Where the showpieces of the nebula sit: ahead of the saver's usual view, a little up, on both
// back ends (its camera looks from +z at the origin: Direct3D 9 then faces the Back image along
// -z, OpenGL the Front image).
const Vec3 kShowcase = Normalize(Vec3(0.35f, 0.32f, -1.0f));
const Vec3 kShowcaseOpenGL = Normalize(Vec3(-0.3f, 0.3f, 1.0f));
// Pole of the galactic band.
const Vec3 kBandPole = Normalize(Vec3(0.45f, 0.55f, 0.7f));

Vec3 Palette(float h) {
  // teal -> deep blue -> magenta -> rose -> amber
  static const Vec3 stops[] = {{0.05f, 0.42f, 0.50f},
                               {0.10f, 0.16f, 0.62f},
                               {0.55f, 0.10f, 0.52f},
                               {0.78f, 0.16f, 0.22f},
                               {0.85f, 0.52f, 0.16f}};
  h = Clamp01(h) * 4.0f;
  int i = std::min(3, static_cast<int>(h));
  return Mix(stops[i], stops[i + 1], h - i);
}

}  // namespace

void SkyNebula(Vec3 d, float rgba[4]) {
  const Noise3& n = Field();
  Vec3 p = d * 1.7f;
  Vec3 warp(n.Fbm(p + Vec3(3.1f, 0, 0), 4), n.Fbm(p + Vec3(0, 7.7f, 0), 4),
            n.Fbm(p + Vec3(0, 0, 5.3f), 4));
  Vec3 q = p + warp * 1.1f;
  float showcase = std::max(Dot(d, kShowcase), Dot(d, kShowcaseOpenGL));
  float region = 0.55f * showcase + 0.6f * n.Fbm(d * 0.9f + Vec3(11, 3, 7), 3) - 0.42f;
  float cloud = n.Fbm(q * 1.3f, 7, 0.56f);
  float density = Smoothstep(-0.1f, 0.6f, cloud + region);
  density *= density;
  float filament = n.Ridged(q * 2.6f + Vec3(1, 2, 3), 7, 0.6f);
  float h = Tint().Fbm(d * 1.1f + warp * 0.7f, 4) * 1.6f + 0.42f +
            0.16f * (Dot(d, kShowcase) - Dot(d, kShowcaseOpenGL));
  Vec3 colour = Palette(h);
  float glow = density * 0.55f + density * filament * filament * 1.4f;
  // Hot cores turn pale.
  Vec3 emission = Mix(colour, Vec3(1.0f, 0.86f, 0.92f), Smoothstep(0.7f, 1.5f, glow) * 0.5f) * glow;
  // Dust lanes eat into the light.
  float dust = Smoothstep(0.05f, 0.45f, n.Fbm(q * 3.1f + Vec3(9, 9, 9), 5)) *
               Smoothstep(0.05f, 0.5f, density);
  emission = emission * (1.0f - 0.85f * dust);

  float lat = Dot(d, kBandPole);
  float band = std::exp(-(lat * lat) / (2 * 0.16f * 0.16f));
  float bandTexture = 0.55f + 0.45f * n.Fbm(d * 4.0f + Vec3(2, 5, 1), 5);
  float lanes = Smoothstep(0.35f, 0.75f, n.Ridged(d * 5.0f + Vec3(4, 4, 4), 4)) *
                std::exp(-(lat * lat) / (2 * 0.05f * 0.05f));
  Vec3 bandGlow = Vec3(0.04f, 0.045f, 0.095f) * (band * bandTexture * (1 - 0.8f * lanes));

  Vec3 base(0.0011f, 0.0015f, 0.0036f);
  Vec3 total = base + emission * 0.32f + bandGlow * 0.32f;
  rgba[0] = total.x;
  rgba[1] = total.y;
  rgba[2] = total.z;
  rgba[3] = 1.0f;
}

std::vector<Star> SkyStars() {
  Rng rng(0x57A125ull);
  std::vector<Star> stars;
  const int count = 90000;
  stars.reserve(count);
  while (static_cast<int>(stars.size()) < count) {
    // Uniform direction, with extra stars gathered into the galactic band.
    float z = static_cast<float>(rng.Range(-1, 1)), a = static_cast<float>(rng.Range(0, 6.2831853));
    float r = std::sqrt(1 - z * z);
    Vec3 d(r * std::cos(a), r * std::sin(a), z);
    float lat = Dot(d, kBandPole);
    float keep = 0.35f + 0.65f * std::exp(-(lat * lat) / (2 * 0.2f * 0.2f));
    if (rng.Uniform() > keep) continue;
    // Brightness from a steep power law: most stars faint, a few bright.
    float u = static_cast<float>(rng.Uniform()) + 1e-6f;
    float b = std::min(2.5f, 0.008f / u);
    float t = static_cast<float>(rng.Uniform());
    Vec3 tint = t < 0.25f   ? Vec3(0.70f, 0.80f, 1.00f)
                : t < 0.60f ? Vec3(0.95f, 0.95f, 1.00f)
                : t < 0.85f ? Vec3(1.00f, 0.90f, 0.72f)
                            : Vec3(1.00f, 0.72f, 0.50f);
    Star s;
    s.dir = d;
    s.colour = tint * b;
    s.sigma = 0.36f + 0.3f * std::sqrt(std::min(b, 1.0f));
    s.halo = b > 0.8f ? 0.05f : 0.0f;
    stars.push_back(s);
  }
  return stars;
}

void ToneMapCube(CubeImages& cube) {
  for (auto& f : cube.face)
    for (size_t i = 0; i < f.texels.size(); i += 4)
      for (int k = 0; k < 3; ++k) f.texels[i + k] = 1.0f - std::exp(-f.texels[i + k] * 1.6f);
}
