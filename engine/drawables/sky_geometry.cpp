// sky_geometry.cpp - corner tables of the sky box for both back ends.
#include "sky_geometry.h"

namespace vl {

namespace {
// Unit corners: (s, t, x, y, z) with x, y, z in -1/+1, scaled by the plane's distance.
struct UnitQuad {
  SkyPlane texture;
  SkyPlane offsetFrom;  // whose disp moves this quad
  float corners[4][5];
};

const UnitQuad kGlQuads[SKY_PLANE_COUNT] = {
    {SKY_BACK,
     SKY_FRONT,
     {{0, 1, -1, -1, -1}, {0, 0, -1, 1, -1}, {1, 0, 1, 1, -1}, {1, 1, 1, -1, -1}}},
    {SKY_FRONT, SKY_BACK, {{1, 1, -1, -1, 1}, {1, 0, -1, 1, 1}, {0, 0, 1, 1, 1}, {0, 1, 1, -1, 1}}},
    {SKY_TOP, SKY_TOP, {{1, 1, 1, 1, -1}, {1, 0, 1, 1, 1}, {0, 0, -1, 1, 1}, {0, 1, -1, 1, -1}}},
    {SKY_BOTTOM,
     SKY_BOTTOM,
     {{0, 0, 1, -1, 1}, {0, 1, 1, -1, -1}, {1, 1, -1, -1, -1}, {1, 0, -1, -1, 1}}},
    {SKY_LEFT, SKY_RIGHT, {{1, 1, 1, -1, 1}, {1, 0, 1, 1, 1}, {0, 0, 1, 1, -1}, {0, 1, 1, -1, -1}}},
    {SKY_RIGHT,
     SKY_LEFT,
     {{1, 1, -1, -1, -1}, {1, 0, -1, 1, -1}, {0, 0, -1, 1, 1}, {0, 1, -1, -1, 1}}},
};

// Direct3D strips in SkyPlane order: (u, v, x, y, z).
const float kD3dStrips[SKY_PLANE_COUNT][4][5] = {
    {{0, 0, -1, 1, 1}, {1, 0, 1, 1, 1}, {0, 1, -1, -1, 1}, {1, 1, 1, -1, 1}},      // Front
    {{0, 0, 1, 1, -1}, {1, 0, -1, 1, -1}, {0, 1, 1, -1, -1}, {1, 1, -1, -1, -1}},  // Back
    {{0, 0, -1, 1, -1}, {1, 0, -1, 1, 1}, {0, 1, -1, -1, -1}, {1, 1, -1, -1, 1}},  // Left
    {{0, 0, 1, 1, 1}, {1, 0, 1, 1, -1}, {0, 1, 1, -1, 1}, {1, 1, 1, -1, -1}},      // Right
    {{0, 0, -1, 1, -1}, {1, 0, 1, 1, -1}, {0, 1, -1, 1, 1}, {1, 1, 1, 1, 1}},      // Top
    {{0, 0, -1, -1, 1}, {1, 0, 1, -1, 1}, {0, 1, -1, -1, -1}, {1, 1, 1, -1, -1}},  // Bottom
};
}  // namespace

void BuildSkyQuadsGl(float distance, const float disp[SKY_PLANE_COUNT],
                     SkyGlQuad quads[SKY_PLANE_COUNT]) {
  for (int i = 0; i < SKY_PLANE_COUNT; ++i) {
    const UnitQuad& unit = kGlQuads[i];
    const float a = distance + disp[unit.offsetFrom];
    quads[i].texture = unit.texture;
    for (int c = 0; c < 4; ++c) {
      const float* k = unit.corners[c];
      quads[i].corners[c] = {k[0], k[1], k[2] * a, k[3] * a, k[4] * a};
    }
  }
}

void BuildSkyVerticesD3d9(float distance, SkyD3dVertex vertices[SKY_D3D_VERTEX_COUNT]) {
  for (int plane = 0; plane < SKY_PLANE_COUNT; ++plane) {
    for (int c = 0; c < 4; ++c) {
      const float* k = kD3dStrips[plane][c];
      vertices[4 * plane + c] = {k[2] * distance, k[3] * distance, k[4] * distance, k[0], k[1]};
    }
  }
}

}  // namespace vl
