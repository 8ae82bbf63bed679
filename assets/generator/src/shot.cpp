// Composes the preview shot.
#include "shot.h"

#include <cmath>

#include "parallel.h"
#include "rng.h"
#include "view.h"

namespace {

Vec3 TurnY(Vec3 d, float degrees) {
  float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  return {c * d.x + s * d.z, d.y, -s * d.x + c * d.z};
}

void Over(float* dst, const float src[4]) {  // premultiplied over
  for (int k = 0; k < 3; ++k) dst[k] = src[k] + dst[k] * (1 - src[3]);
}

// Adds the particle image centred at (cx, cy), `size` pixels across, tinted by `gain`.
void AddGlow(ImageF& img, const ImageF& particle, float cx, float cy, float size, float gain) {
  int x0 = static_cast<int>(std::floor(cx - size / 2)),
      x1 = static_cast<int>(std::ceil(cx + size / 2));
  int y0 = static_cast<int>(std::floor(cy - size / 2)),
      y1 = static_cast<int>(std::ceil(cy + size / 2));
  for (int y = std::max(0, y0); y <= std::min(img.height - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(img.width - 1, x1); ++x) {
      float u = (x + 0.5f - (cx - size / 2)) / size * particle.width;
      float v = (y + 0.5f - (cy - size / 2)) / size * particle.height;
      if (u < 0 || v < 0 || u >= particle.width || v >= particle.height) continue;
      float s[4];
      SampleBilinear(particle, u, v, s);
      float* p = img.At(x, y);
      for (int k = 0; k < 3; ++k) p[k] = std::min(1.0f, p[k] + s[k] * gain);
    }
}

}  // namespace

ImageF ComposeShot(const ShotInputs& in, int width, int height) {
  ViewCamera cam;
  cam.width = width;
  cam.height = height;
  const Vec3 eye(-25, -22, 125);
  cam.forward = Normalize(Vec3(0, 0, 0) - eye);
  cam.up = Vec3(0, 1, 0);
  // Layer headings as the scene turns them (view heading plus multiples of the layer spin).
  const float spin = 40.0f;

  ImageF img(width, height);
  ParallelFor(height, [&](int y) {
    for (int x = 0; x < width; ++x) {
      Vec3 d = ViewRay(cam, x + 0.5f, y + 0.5f);
      float s[4];
      SampleCube(*in.sky, d, s);
      float* p = img.At(x, y);
      for (int k = 0; k < 3; ++k) p[k] = std::pow(Clamp01(s[k]), 1.0f / 2.2f);
      p[3] = 1;
      SampleCube(*in.fog, TurnY(d, spin), s);
      Over(p, s);
      SampleCube(*in.dust, TurnY(d, -1.5f * spin), s);
      Over(p, s);
      SampleCube(*in.planets, TurnY(d, 2 * spin), s);
      Over(p, s);
    }
  });

  // Stars: the picture in the middle, free stars around it, as point sprites whose size is the
  // view height x 3.5 / distance.
  auto project = [&](Vec3 pos, float gain) {
    Vec3 rel = pos - eye;
    float dist = Length(rel), px, py;
    if (!ViewProject(cam, rel * (1 / dist), &px, &py)) return;
    AddGlow(img, *in.particle, px, py, height * 3.5f / dist, gain);
  };
  Rng rng(0x5B07ull);
  for (int k = 0; k < 2500; ++k) {
    auto coord = [&] {
      float v = static_cast<float>(rng.Below(1000) - 500);
      return (v > -200 && v < 200) ? v * 5 : v;
    };
    float sx = coord(), sz = coord(), sy = coord();
    project(Vec3(sx, sy, sz), 0.75f * 0.9f);
  }
  const int e = in.edge;
  for (int r = 0; r < e; ++r)
    for (int c = 0; c < e; ++c) {
      uint8_t v = in.picture[static_cast<size_t>(r) * e + c];
      if (v)
        project(Vec3(static_cast<float>(c - e / 2), static_cast<float>(e / 2 - r), 0), v / 255.0f);
    }

  // Logo at half size in the bottom-right corner (270 x 180 in from the edges at full size).
  const float scale = width / 1280.0f * 2.0f * 0.5f;
  const ImageF& logo = *in.logo;
  float lx = width - 270 * scale, ly = height - 180 * scale;
  for (int y = 0; y < static_cast<int>(logo.height * scale); ++y)
    for (int x = 0; x < static_cast<int>(logo.width * scale); ++x) {
      int tx = static_cast<int>(lx) + x, ty = static_cast<int>(ly) + y;
      if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
      float s[4];
      SampleBilinear(logo, (x + 0.5f) / scale, (y + 0.5f) / scale, s);
      float* p = img.At(tx, ty);
      for (int k = 0; k < 3; ++k) p[k] = s[k] * s[3] + p[k] * (1 - s[3]);
    }
  return img;
}
