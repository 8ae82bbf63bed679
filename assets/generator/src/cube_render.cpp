// Face painting and star splatting.
#include "cube_render.h"

#include <cmath>

#include "parallel.h"

CubeImages RenderCube(int size, const DirectionField& field) {
  CubeImages cube;
  for (auto& f : cube.face) f = ImageF(size, size);
  ParallelFor(kFaceCount * size, [&](int job) {
    Face face = static_cast<Face>(job / size);
    int y = job % size;
    for (int x = 0; x < size; ++x) {
      Vec3 d = TexelDirection(kD3D9, face, x, y, size);
      float* out = cube.face[face].At(x, y);
      field(d, out);
      float w = RimWeight(d);
      if (w < 1.0f) {
        float other[4];
        field(HalfTurn(d), other);
        for (int k = 0; k < 4; ++k) out[k] = w * out[k] + (1 - w) * other[k];
      }
    }
  });
  return cube;
}

CubeImages DownsampleCube(const CubeImages& src) {
  CubeImages out;
  for (int i = 0; i < kFaceCount; ++i) out.face[i] = Downsample2(src.face[i]);
  return out;
}

namespace {

// Angle from direction d to the nearest edge of the face it lies on: each edge is a great circle
// between the face's axis n and a neighbouring axis m, with plane normal (n - m) / sqrt(2).
float EdgeAngle(Vec3 d) {
  Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  int face = 0;
  for (int i = 1; i < 6; ++i)
    if (Dot(d, axes[i]) > Dot(d, axes[face])) face = i;
  float best = 10;
  for (int i = 0; i < 6; ++i) {
    if (i == face || Dot(axes[i], axes[face]) != 0) continue;
    best = std::min(best, std::asin(Clamp01(Dot(d, axes[face] - axes[i]) * 0.70710678f)));
  }
  return best;
}

void SplatOne(ImageF& img, Face face, const Star& s, Vec3 centre, float gain, bool twin) {
  const int n = img.width;
  // Project the centre onto this face's plane; skip faces it cannot reach.
  Vec3 pn = FacePoint(kD3D9, face, 0.5f, 0.5f);
  float k = Dot(centre, pn);
  if (k < 0.5f) return;
  Vec3 onPlane = centre * (1.0f / k);
  Vec3 o = FacePoint(kD3D9, face, 0, 0);
  Vec3 du = FacePoint(kD3D9, face, 1, 0) - o, dv = FacePoint(kD3D9, face, 0, 1) - o;
  float fu = Dot(onPlane - o, du) * 0.25f, fv = Dot(onPlane - o, dv) * 0.25f;
  float cx = fu * n - 0.5f, cy = fv * n - 0.5f;
  const float texelAngle = 2.0f / n;  // at the face centre; smaller towards the edges
  const float sigmaRad = s.sigma * texelAngle;
  const float haloRad = sigmaRad * 4.0f;
  const float reach = (s.halo > 0 ? haloRad : sigmaRad) * 3.2f / texelAngle * 3.0f +
                      1.0f;  // texels shrink towards the corners
  int x0 = static_cast<int>(std::floor(cx - reach)), x1 = static_cast<int>(std::ceil(cx + reach));
  int y0 = static_cast<int>(std::floor(cy - reach)), y1 = static_cast<int>(std::ceil(cy + reach));
  if (x1 < 0 || y1 < 0 || x0 >= n || y0 >= n) return;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, n - 1);
  y1 = std::min(y1, n - 1);
  const float inv2s = 1.0f / (2 * sigmaRad * sigmaRad), inv2h = 1.0f / (2 * haloRad * haloRad);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      Vec3 t = TexelDirection(kD3D9, face, x, y, n);
      Vec3 diff = t - centre;
      float a2 = Dot(diff, diff);
      float w = RimWeight(t);
      float weight = twin ? 1 - w : w;
      if (weight <= 0) continue;
      float i = std::exp(-a2 * inv2s);
      if (s.halo > 0) i += s.halo * std::exp(-a2 * inv2h);
      i *= gain * weight;
      if (i < 1e-5f) continue;
      float* p = img.At(x, y);
      p[0] += s.colour.x * i;
      p[1] += s.colour.y * i;
      p[2] += s.colour.z * i;
    }
}

}  // namespace

void SplatStars(CubeImages& cube, const std::vector<Star>& stars) {
  const int n = cube.face[0].width;
  const float scale = static_cast<float>(n) / kStarReferenceSize;
  ParallelFor(kFaceCount, [&](int f) {
    Face face = static_cast<Face>(f);
    for (const Star& reference : stars) {
      Star s = reference;
      const float wanted = reference.sigma * scale, drawn = std::max(wanted, 0.45f);
      s.sigma = drawn;
      s.colour = reference.colour * std::pow(wanted / drawn, 1.6f);  // nearly the same light
      // In units of the texel angle at a face centre. Outermost texels lie a quarter of that
      // (or less, towards the corners) from the edge; the star keeps clear of them by its reach.
      float edge = EdgeAngle(s.dir) * n * 0.5f;
      float reach = s.sigma * (s.halo > 0 ? 4.0f : 1.0f) * 3.0f;
      float gain = Smoothstep(0.3f + reach * 0.7f, 0.3f + reach * 1.3f, edge);
      if (gain <= 0) continue;
      SplatOne(cube.face[face], face, s, s.dir, gain, false);
      if (RimWeight(HalfTurn(s.dir)) < 1.0f || RimWeight(s.dir) < 1.0f) {
        SplatOne(cube.face[face], face, s, HalfTurn(s.dir), gain, true);
      }
    }
  });
}
