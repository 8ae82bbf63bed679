// Back-end-free drawing logic: sprite grids and anchors, point colours, the point ring, the
// corner tables of the sky box.
#include "colour_pack.h"
#include "particle_points.h"
#include "sky_geometry.h"
#include "sprite_grid.h"

#include <cmath>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

namespace vl {

// Found by argument-dependent lookup from the assertions.
bool operator==(const SpriteRect& a, const SpriteRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::ostream& operator<<(std::ostream& out, const SpriteRect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

TEST(SpriteGrid, AnchorTable) {
  struct Case {
    int anchor;
    SpriteRect rect;  // for a 5 x 8 frame: halves 2 and 4
  } cases[] = {
      {0, {0, 0, 5, 8}},   {1, {-2, 0, 2, 8}},  {2, {-5, 0, 0, 8}}, {3, {0, -4, 5, 4}},
      {4, {-2, -4, 2, 4}}, {5, {-5, -4, 0, 4}}, {6, {0, -8, 5, 0}}, {7, {-2, -8, 2, 0}},
      {8, {-5, -8, 0, 0}}, {9, {0, 0, 5, 8}},   {-1, {0, 0, 5, 8}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpriteAnchorRect(5, 8, c.anchor), c.rect) << "anchor " << c.anchor;
}

TEST(SpriteGrid, FramesRunRowByRow) {
  const SpriteGrid grid = SpriteGridOf(256, 256, 64, 64);
  EXPECT_EQ(grid.columns, 4u);
  EXPECT_EQ(grid.rows, 4u);
  EXPECT_TRUE(SpriteGridHolds(grid, 16));
  EXPECT_FALSE(SpriteGridHolds(grid, 17));

  const SpriteCell five = SpriteCellOf(grid, 5);
  EXPECT_EQ(five.column, 1u);
  EXPECT_EQ(five.row, 1u);
  EXPECT_EQ(SpriteCellRectInclusive(five, 64, 64), (SpriteRect{64, 64, 127, 127}));
  EXPECT_EQ(SpriteCellRectExclusive(five, 64, 64), (SpriteRect{64, 64, 128, 128}));
  const SpriteTexCoords tc = SpriteCellTexCoords(five, 64, 64, 256, 256);
  EXPECT_FLOAT_EQ(tc.s0, 0.25f);
  EXPECT_FLOAT_EQ(tc.t0, 0.25f);
  EXPECT_FLOAT_EQ(tc.s1, 0.5f);
  EXPECT_FLOAT_EQ(tc.t1, 0.5f);

  // Ten frames: two full rows and two cells of the third.
  const SpriteCell nine = SpriteCellOf(grid, 9);
  EXPECT_EQ(nine.column, 1u);
  EXPECT_EQ(nine.row, 2u);
}

TEST(SpriteGrid, PartialColumnsAreNotFrames) {
  const SpriteGrid grid = SpriteGridOf(256, 64, 100, 64);
  EXPECT_EQ(grid.columns, 2u);  // the last 56 pixels of each row are never a frame
  EXPECT_TRUE(SpriteGridHolds(grid, 2));
  EXPECT_FALSE(SpriteGridHolds(grid, 3));
  const SpriteCell second = SpriteCellOf(grid, 1);
  EXPECT_EQ(SpriteCellRectInclusive(second, 100, 64), (SpriteRect{100, 0, 199, 63}));
  const SpriteTexCoords tc = SpriteCellTexCoords(second, 100, 64, 256, 64);
  EXPECT_FLOAT_EQ(tc.s0, 100.0f / 256.0f);
  EXPECT_FLOAT_EQ(tc.s1, 200.0f / 256.0f);
  EXPECT_FLOAT_EQ(tc.t1, 1.0f);
  // Frames larger than the texture hold nothing.
  EXPECT_FALSE(SpriteGridHolds(SpriteGridOf(64, 64, 128, 32), 1));
}

TEST(SpriteGrid, PartsClampTheirTextureCoordinates) {
  // The whole frame as a part gives the whole-frame coordinates and quad.
  const SpriteRect anchor = SpriteAnchorRect(64, 64, 0);
  SpriteTexCoords tc = SpritePartTexCoords(64, 64, {0, 0, 64, 64}, 256, 256);
  EXPECT_FLOAT_EQ(tc.s0, 0.25f);
  EXPECT_FLOAT_EQ(tc.s1, 0.5f);
  EXPECT_EQ(SpritePartQuad(anchor, {0, 0, 64, 64}), (SpriteRect{0, 0, 64, 64}));
  // A part reaching past the texture is clamped to 1, one before it to 0.
  tc = SpritePartTexCoords(192, 192, {-300, 16, 100, 80}, 256, 256);
  EXPECT_EQ(tc.s0, 0.0f);
  EXPECT_FLOAT_EQ(tc.t0, 208.0f / 256.0f);
  EXPECT_EQ(tc.s1, 1.0f);
  EXPECT_EQ(tc.t1, 1.0f);
  // With a centred anchor the part lands where it lies in the frame.
  EXPECT_EQ(SpritePartQuad(SpriteAnchorRect(64, 32, 4), {8, 4, 24, 20}),
            (SpriteRect{-24, -12, -8, 4}));
}

// Each channel is clamped to 0..1 before it is packed: nothing wraps or carries into the next
// byte, and a slightly negative colour (a star after a negative frame time) stays dark.
TEST(ColourPack, ChannelsAreClampedThenTruncated) {
  const float nan = std::nanf("");
  const struct {
    float r, g, b, a;
    uint32_t packed;
  } cases[] = {
      {1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
      {0.5f, 0.5f, 0.5f, 0.5f, 0x7F7F7F7Fu},
      {1.0f, 0.0f, 0.0f, 0.5f, 0x7FFF0000u},  // alpha high, then red
      {0.0f, 0.0f, 1.0f, 0.0f, 0x000000FFu},  // blue lowest
      {0.1f, 0.2f, 0.3f, 0.4f, (102u << 24) | (25u << 16) | (51u << 8) | 76u},
      {-0.05f, -0.05f, -0.05f, 0.9f, 0xE5000000u},  // dark, not near-white
      {2.0f, 0.0f, 0.0f, 0.0f, 0x00FF0000u},        // no carry into alpha
      {-1e30f, 1e30f, 0.0f, -2.0f, 0x0000FF00u},
      {nan, nan, nan, nan, 0u},
      {-0.0f, 1.0000001f, 0.999f, 1.5f, 0xFF00FFFEu},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PackColour(c.r, c.g, c.b, c.a), c.packed)
        << c.r << " " << c.g << " " << c.b << " " << c.a;
}

TEST(ColourPack, ComponentsClampToUnitRange) {
  const float kInf = std::numeric_limits<float>::infinity();
  const struct {
    float in, out;
  } cases[] = {{-0.05f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f},
               {1.5f, 1.0f},   {kInf, 1.0f}, {-kInf, 0.0f},  {std::nanf(""), 0.0f}};
  for (const auto& c : cases) EXPECT_EQ(ClampColourComponent(c.in), c.out) << c.in;
}

TEST(ParticlePoints, RingWalksFourSegments) {
  uint32_t base = 0;  // a fresh object
  const uint32_t expected[] = {512, 1024, 1536, 0, 512};
  for (uint32_t want : expected) {
    base = NextSegmentBase(base, 512, 2048);
    EXPECT_EQ(base, want);
    EXPECT_EQ(SegmentDiscards(base), want == 0);
  }
}

TEST(SkyGeometry, OpenGlPlanesTakeTheOppositeDisp) {
  // disp by plane: Front 5, Back 1, Left 2, Right 3, Top 4, Bottom 6.
  const float disp[SKY_PLANE_COUNT] = {5, 1, 2, 3, 4, 6};
  SkyGlQuad quads[SKY_PLANE_COUNT];
  BuildSkyQuadsGl(100.0f, disp, quads);
  struct Case {
    SkyPlane texture;
    int axis;  // 0 x, 1 y, 2 z: the coordinate all four corners share
    float value;
  } cases[] = {
      {SKY_BACK, 2, -105},   {SKY_FRONT, 2, 101}, {SKY_TOP, 1, 104},
      {SKY_BOTTOM, 1, -106}, {SKY_LEFT, 0, 103},  {SKY_RIGHT, 0, -102},
  };
  for (int i = 0; i < SKY_PLANE_COUNT; ++i) {
    EXPECT_EQ(quads[i].texture, cases[i].texture) << i;
    for (const SkyGlCorner& c : quads[i].corners) {
      const float coords[3] = {c.x, c.y, c.z};
      EXPECT_FLOAT_EQ(coords[cases[i].axis], cases[i].value) << "quad " << i;
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_FLOAT_EQ(std::abs(coords[axis]), std::abs(cases[i].value));
    }
  }
  // The Back quad's texture: (0, 1) at (-a, -a, -a) first.
  EXPECT_EQ(quads[0].corners[0].s, 0.0f);
  EXPECT_EQ(quads[0].corners[0].t, 1.0f);
}

TEST(SkyGeometry, Direct3dPlanesAllAtTheDistance) {
  SkyD3dVertex v[SKY_D3D_VERTEX_COUNT];
  BuildSkyVerticesD3d9(100.0f, v);
  // Shared coordinate of each strip: Front z+, Back z-, Left x-, Right x+, Top y+, Bottom y-.
  const int axis[SKY_PLANE_COUNT] = {2, 2, 0, 0, 1, 1};
  const float sign[SKY_PLANE_COUNT] = {1, -1, -1, 1, 1, -1};
  for (int plane = 0; plane < SKY_PLANE_COUNT; ++plane) {
    for (int c = 0; c < 4; ++c) {
      const SkyD3dVertex& q = v[4 * plane + c];
      const float coords[3] = {q.x, q.y, q.z};
      EXPECT_EQ(coords[axis[plane]], 100.0f * sign[plane]) << plane;
      EXPECT_EQ(q.u, float(c % 2));  // strips: (0,0) (1,0) (0,1) (1,1)
      EXPECT_EQ(q.v, float(c / 2));
    }
  }
  // Front strip starts top-left seen from inside: (-D, D, D).
  EXPECT_EQ(v[0].x, -100.0f);
  EXPECT_EQ(v[0].y, 100.0f);
}

}  // namespace
}  // namespace vl
