// The sky faces join without a step on both back ends: sampled the way each back end lays the
// six images on its box (its own corner table), the values half a texel either side of every
// shared edge differ no more than neighbouring texels inside a face do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cube_faces.h"
#include "cube_render.h"
#include "layers.h"
#include "sky_box.h"

namespace {

// What back end `be` shows at box point p (|p| max norm 1): the image its table puts there.
float Shown(const CubeImages& cube, BackEnd be, Vec3 p) {
  float u, v, out[4];
  Face f = DirectionToFace(be, Normalize(p), &u, &v);
  const ImageF& img = cube.face[f];
  SampleBilinear(img, u * img.width, v * img.height, out);
  return out[0] + out[1] + out[2] + out[3];
}

const Vec3 kNormals[kFaceCount] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0},
                                   {1, 0, 0}, {0, 1, 0},  {0, -1, 0}};

// Largest ratio, over the twelve edges, of the mean step across the edge to the mean step
// between neighbouring texels inside the faces there.
float WorstSeam(const CubeImages& cube, BackEnd be) {
  const int n = cube.face[0].width;
  const float texel = 2.0f / n;
  float worst = 0;
  for (int a = 0; a < kFaceCount; ++a)
    for (int b = a + 1; b < kFaceCount; ++b) {
      Vec3 na = kNormals[a], nb = kNormals[b];
      if (Dot(na, nb) != 0) continue;  // opposite planes share no edge
      Vec3 along = Cross(na, nb);
      float across = 0, inside = 0;
      for (int k = 0; k < n; ++k) {
        Vec3 edge = na + nb + along * (-1 + (k + 0.5f) * texel);
        Vec3 pa = edge - nb * (texel * 0.5f), pb = edge - na * (texel * 0.5f);
        float va = Shown(cube, be, pa), vb = Shown(cube, be, pb);
        across += std::fabs(va - vb);
        inside += 0.5f * (std::fabs(va - Shown(cube, be, pa - nb * texel)) +
                          std::fabs(vb - Shown(cube, be, pb - na * texel)));
      }
      worst = std::max(worst, across / std::max(inside, 1e-6f));
    }
  return worst;
}

// The field painted straight from each texel's Direct3D 9 direction, without the rim mixing.
CubeImages PlainCube(int n, const DirectionField& field) {
  CubeImages cube;
  for (int f = 0; f < kFaceCount; ++f) {
    cube.face[f] = ImageF(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        field(TexelDirection(kD3D9, static_cast<Face>(f), x, y, n), cube.face[f].At(x, y));
  }
  return cube;
}

struct FieldCase {
  const char* name;
  DirectionField field;
};

TEST(CubeSeams, EveryFieldJoinsOnBothBackEnds) {
  const FieldCase cases[] = {{"sky nebula", SkyNebula}, {"fog", FogLayer}, {"dust", DustLayer}};
  for (const FieldCase& c : cases) {
    CubeImages cube = RenderCube(128, c.field);
    const float d3d = WorstSeam(cube, kD3D9), gl = WorstSeam(cube, kOpenGL);
    std::printf(
        "[ measured ] %s: worst edge step %.2f (Direct3D 9), %.2f (OpenGL) x the step inside\n",
        c.name, d3d, gl);
    EXPECT_LT(d3d, 1.6f) << c.name << " on Direct3D 9";
    EXPECT_LT(gl, 1.6f) << c.name << " on OpenGL";
  }
}

TEST(CubeSeams, OpenGLTableNeedsTheRimSymmetry) {
  // Painted plainly from Direct3D 9 directions, the faces join there but not on OpenGL, whose
  // table carries the Top image half a turn round: the check sees a real seam when there is one.
  CubeImages plain = PlainCube(128, SkyNebula);
  const float d3d = WorstSeam(plain, kD3D9), gl = WorstSeam(plain, kOpenGL);
  std::printf("[ measured ] plain painting: worst edge step %.2f (Direct3D 9), %.2f (OpenGL)\n",
              d3d, gl);
  EXPECT_LT(d3d, 1.6f);
  EXPECT_GT(gl, 2.5f);
}

TEST(CubeSeams, NoStarLightInTheOutermostTexels) {
  // Direct3D 9 samples with wrapping addresses: an outermost texel would be blended into the
  // opposite edge of the same face.
  CubeImages cube = RenderCube(256, [](Vec3, float rgba[4]) {
    rgba[0] = rgba[1] = rgba[2] = 0;
    rgba[3] = 1;
  });
  SplatStars(cube, SkyStars());
  float edgeMax = 0, innerMax = 0;
  for (const ImageF& f : cube.face)
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        bool outer = x == 0 || y == 0 || x == f.width - 1 || y == f.height - 1;
        float v = f.At(x, y)[0];
        (outer ? edgeMax : innerMax) = std::max(outer ? edgeMax : innerMax, v);
      }
  std::printf("[ measured ] brightest star texel %.3f, brightest outermost texel %.4f\n", innerMax,
              edgeMax);
  EXPECT_GT(innerMax, 0.1f);
  EXPECT_LT(edgeMax, 0.02f * innerMax);
}

TEST(CubeFaces, TexelDirectionsRoundTripOnBothTables) {
  for (BackEnd be : {kD3D9, kOpenGL})
    for (int f = 0; f < kFaceCount; ++f)
      for (int y = 0; y < 16; y += 5)
        for (int x = 0; x < 16; x += 3) {
          float u, v;
          Face back =
              DirectionToFace(be, TexelDirection(be, static_cast<Face>(f), x, y, 16), &u, &v);
          EXPECT_EQ(back, f);
          EXPECT_NEAR(u, (x + 0.5f) / 16, 1e-5f);
          EXPECT_NEAR(v, (y + 0.5f) / 16, 1e-5f);
        }
}

TEST(CubeFaces, RimWeightsOfHalfTurnedDirectionsAddUpToOne) {
  for (float a = 0; a < 6.28f; a += 0.1f) {
    Vec3 d = Normalize(Vec3(std::cos(a), 1.0f, std::sin(a)));
    // d lies on the rim only at the edge midpoints and corners; put it exactly on the rim.
    float m = std::max(std::fabs(d.x), std::fabs(d.z));
    Vec3 rim = Normalize(Vec3(d.x / m, 1, d.z / m));
    EXPECT_NEAR(RimWeight(rim) + RimWeight(HalfTurn(rim)), 1.0f, 1e-4f);
  }
  EXPECT_EQ(RimWeight(Vec3(0, 1, 0)), 1.0f);   // the middle of the Top plane is its own
  EXPECT_EQ(RimWeight(Vec3(0, 0, -1)), 1.0f);  // and so is the horizon
}

}  // namespace
