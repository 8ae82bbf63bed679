// Which tiles of a layer's face add nothing under each blend (with the ring of texels a linear
// filter reads), and the face's geometry cut to the tiles that do.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "layer_tiles.h"

namespace {

using vl::FaceCorner;
using vl::FaceTiles;
using vl::LayerBlend;

struct Texel {
  uint32_t x, y;
  unsigned char r, g, b, a;
};

std::vector<unsigned char> Face(uint32_t width, uint32_t height, const std::vector<Texel>& set) {
  std::vector<unsigned char> texels(static_cast<size_t>(width) * height * 4, 0);
  for (const Texel& t : set) {
    unsigned char* p = &texels[(static_cast<size_t>(t.y) * width + t.x) * 4];
    p[0] = t.r, p[1] = t.g, p[2] = t.b, p[3] = t.a;
  }
  return texels;
}

using TileSet = std::set<std::pair<uint32_t, uint32_t>>;  // (column, row)

TileSet DrawnTiles(const FaceTiles& tiles, LayerBlend blend) {
  TileSet drawn;
  for (uint32_t r = 0; r < tiles.rows; ++r)
    for (uint32_t c = 0; c < tiles.columns; ++c)
      if (tiles.Drawn(blend, c, r)) drawn.insert({c, r});
  return drawn;
}

// A 256 x 128 face in 64-texel tiles (4 x 2). A texel reaches the tiles whose filter reads it:
// its own, and a neighbour when it lies on the neighbour's edge.
TEST(LayerTiles, ATexelReachesItsTileAndTheNeighboursWhoseFilterReadsIt) {
  const struct {
    const char* name;
    Texel texel;
    TileSet sourceAlpha, one;
  } cases[] = {
      {"inside a tile", {70, 5, 200, 0, 0, 255}, {{1, 0}}, {{1, 0}}},
      {"first column of a tile", {64, 5, 9, 9, 9, 128}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
      {"last column of a tile", {127, 30, 9, 9, 9, 1}, {{1, 0}, {2, 0}}, {{1, 0}, {2, 0}}},
      {"a corner of four tiles",
       {63, 64, 1, 1, 1, 1},
       {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
       {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {"the face's last texel", {255, 127, 5, 5, 5, 5}, {{3, 1}}, {{3, 1}}},
      // Colour without alpha: nothing over source-alpha, something added with a source of one.
      {"colour of alpha 0", {70, 5, 9, 0, 0, 0}, {}, {{1, 0}}},
      {"a clear texel", {70, 5, 0, 0, 0, 0}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<unsigned char> texels = Face(256, 128, {c.texel});
    const FaceTiles tiles = vl::FindDrawnTiles(texels.data(), 256, 128, 64);
    ASSERT_EQ(tiles.columns, 4u);
    ASSERT_EQ(tiles.rows, 2u);
    EXPECT_EQ(DrawnTiles(tiles, LayerBlend::kSourceAlpha), c.sourceAlpha);
    EXPECT_EQ(DrawnTiles(tiles, LayerBlend::kOne), c.one);
    EXPECT_EQ(tiles.DrawnCount(LayerBlend::kOne), c.one.size());
  }
}

TEST(LayerTiles, SmallFacesAreOneTileAndNoTexelsNoTiles) {
  const std::vector<unsigned char> texels = Face(16, 32, {{3, 30, 0, 0, 0, 1}});
  const FaceTiles tiles = vl::FindDrawnTiles(texels.data(), 16, 32, 64);
  EXPECT_EQ(tiles.columns, 1u);
  EXPECT_EQ(tiles.rows, 1u);
  EXPECT_EQ(tiles.tileWide, 16u);
  EXPECT_EQ(tiles.tileHigh, 32u);
  EXPECT_TRUE(tiles.Drawn(LayerBlend::kSourceAlpha, 0, 0));
  EXPECT_TRUE(vl::FindDrawnTiles(nullptr, 16, 16).Empty());
  EXPECT_TRUE(vl::FindDrawnTiles(texels.data(), 0, 16, 64).Empty());
}

// The OpenGL quad that carries the Back image (distance a): corners in the box's order.
const float kA = 100.001f;
const FaceCorner kBackQuad[4] = {
    {0, 1, -kA, -kA, -kA}, {0, 0, -kA, kA, -kA}, {1, 0, kA, kA, -kA}, {1, 1, kA, -kA, -kA}};

bool Same(const FaceCorner& a, const FaceCorner& b) {
  return a.s == b.s && a.t == b.t && a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(LayerTiles, AWhollyDrawnFaceIsOneQuadPerRowWithTheFacesOwnEdges) {
  const std::vector<unsigned char> texels(128 * 128 * 4, 255);
  const FaceTiles tiles = vl::FindDrawnTiles(texels.data(), 128, 128, 64);
  const auto quads = vl::TileQuads(kBackQuad, tiles, LayerBlend::kSourceAlpha);
  ASSERT_EQ(quads.size(), 2u);
  // Row 0 (t 0..0.5): its corners of t 0 are the face's; row 1 ends at the face's t 1.
  EXPECT_TRUE(Same(quads[0].corners[1], kBackQuad[1]));
  EXPECT_TRUE(Same(quads[0].corners[2], kBackQuad[2]));
  EXPECT_TRUE(Same(quads[1].corners[0], kBackQuad[0]));
  EXPECT_TRUE(Same(quads[1].corners[3], kBackQuad[3]));
  // The rows meet at the same values: no gap and no overlap between them.
  EXPECT_TRUE(Same(quads[0].corners[0], quads[1].corners[1]));
  EXPECT_TRUE(Same(quads[0].corners[3], quads[1].corners[2]));
  EXPECT_EQ(quads[0].corners[0].t, 0.5f);
  EXPECT_EQ(quads[0].corners[0].y, 0.0f);
}

TEST(LayerTiles, RunsOfDrawnTilesBecomeOneQuadEach) {
  // Row 0 of a 256-texel face: tiles 0, 1 and 3 drawn (2 is clear), row 1 all clear.
  const std::vector<unsigned char> texels =
      Face(256, 128, {{10, 10, 0, 0, 0, 9}, {100, 10, 0, 0, 0, 9}, {220, 10, 0, 0, 0, 9}});
  const FaceTiles tiles = vl::FindDrawnTiles(texels.data(), 256, 128, 64);
  const auto quads = vl::TileQuads(kBackQuad, tiles, LayerBlend::kSourceAlpha);
  ASSERT_EQ(quads.size(), 2u);
  // Each quad keeps the face's order of corners: corner 1 is (s0, t0), corner 3 is (s1, t1).
  EXPECT_EQ(quads[0].corners[1].s, 0.0f);
  EXPECT_EQ(quads[0].corners[3].s, 0.5f);
  EXPECT_EQ(quads[0].corners[3].t, 0.5f);
  EXPECT_EQ(quads[1].corners[1].s, 0.75f);
  EXPECT_EQ(quads[1].corners[3].s, 1.0f);
  // Positions follow the texture coordinates across the face: s 0.75 is three quarters of the
  // way from -a to +a, t 0.5 halfway down.
  EXPECT_FLOAT_EQ(quads[1].corners[1].x, kA * 0.5f);
  EXPECT_EQ(quads[1].corners[3].x, kA);
  EXPECT_EQ(quads[1].corners[3].y, 0.0f);
  EXPECT_EQ(quads[1].corners[3].z, -kA);
}

TEST(LayerTiles, ANothingFaceHasNoQuads) {
  const std::vector<unsigned char> texels(64 * 64 * 4, 0);
  const FaceTiles tiles = vl::FindDrawnTiles(texels.data(), 64, 64, 64);
  EXPECT_TRUE(vl::TileQuads(kBackQuad, tiles, LayerBlend::kOne).empty());
}

// Screen rectangles for the scissor test: disjoint, holding every pixel of the drawn quads.
// Here the face maps straight onto the screen (x, y in -1..1 of the viewport, w 1).
const float kStraight[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

vl::FaceQuad Square(float x0, float y0, float x1, float y1) {
  vl::FaceQuad q;
  const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) q.corners[i] = {0, 0, xs[i], ys[i], 0};
  return q;
}

int Covering(const std::vector<vl::ScreenRect>& rects, float px, float py) {
  int n = 0;
  for (const auto& r : rects) n += px >= r.x && px < r.x + r.wide && py >= r.y && py < r.y + r.high;
  return n;
}

TEST(LayerTiles, CoveringRectsHoldEveryPixelOfTheQuadsOnceAndLittleElse) {
  const int viewport[4] = {10, 20, 256, 128};
  // Two squares: one at the bottom-left (pixels 0..64 x 0..64), one in the top-right corner.
  const std::vector<vl::FaceQuad> drawn = {Square(-1, -1, -0.5f, 0), Square(0.6f, 0.5f, 1, 1)};
  const auto rects = vl::CoveringRects(drawn, kStraight, viewport, 32);
  ASSERT_FALSE(rects.empty());
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;  // pixel centre in the viewport
      const bool inside = (px < 64 && py < 64) || (px > 0.8f * 256 && py > 0.75f * 128);
      const int n = Covering(rects, viewport[0] + px, viewport[1] + py);
      ASSERT_LE(n, 1) << "rectangles overlap at " << x << "," << y;
      if (inside) {
        ASSERT_EQ(n, 1) << "not covered: " << x << "," << y;
      }
      // Nothing more than a cell (and the pixel of rounding) away from the squares.
      if (px > 64 + 33 && py > 64 + 33 && !(px > 0.8f * 256 - 33 && py > 0.75f * 128 - 33)) {
        ASSERT_EQ(n, 0) << "covered far off: " << x << "," << y;
      }
    }
  // The bottom-left square is three cells high and wide (its edge pixel rounds into the third):
  // one rectangle, its rows merged.
  EXPECT_EQ(rects[0].x, 10);
  EXPECT_EQ(rects[0].y, 20);
  EXPECT_EQ(rects[0].wide, 96);
  EXPECT_EQ(rects[0].high, 96);
}

TEST(LayerTiles, CoveringRectsOfQuadsBehindTheViewerOrOffScreen) {
  const int viewport[4] = {0, 0, 200, 100};
  // Wholly behind (w -1): nothing. Off to the side: nothing. Across the viewer's plane: the part
  // in front, which reaches the screen's edge.
  const float behind[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1};
  EXPECT_TRUE(vl::CoveringRects({Square(-0.5f, -0.5f, 0.5f, 0.5f)}, behind, viewport).empty());
  EXPECT_TRUE(vl::CoveringRects({Square(2, 2, 3, 3)}, kStraight, viewport).empty());
  vl::FaceQuad across = Square(-0.5f, -0.5f, 0.5f, 0.5f);
  // w = x + 0.25 through the fourth row of the matrix: the left corners are behind the viewer.
  const float leaning[16] = {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.25f};
  const auto rects = vl::CoveringRects({across}, leaning, viewport);
  ASSERT_FALSE(rects.empty());
  int covered = 0;
  for (const auto& r : rects) covered += r.wide * r.high;
  EXPECT_GT(covered, 0);
  EXPECT_TRUE(vl::CoveringRects({}, kStraight, viewport).empty());
}

// A thin band across the screen's diagonal: the cells its outline reaches, not its bounding
// box (which is nearly the whole screen). The corners in a strip's order or in turn give the
// same rectangles.
TEST(LayerTiles, CoveringRectsFollowASlantedQuadNotItsBoundingBox) {
  const int viewport[4] = {0, 0, 256, 256};
  const FaceCorner a = {0, 0, -0.9f, -0.8f, 0}, b = {1, 0, -0.8f, -0.9f, 0},
                   c = {1, 1, 0.9f, 0.8f, 0}, d = {0, 1, 0.8f, 0.9f, 0};
  vl::FaceQuad inTurn, strip;
  inTurn.corners[0] = a, inTurn.corners[1] = b, inTurn.corners[2] = c, inTurn.corners[3] = d;
  strip.corners[0] = a, strip.corners[1] = b, strip.corners[2] = d, strip.corners[3] = c;
  const auto rects = vl::CoveringRects({inTurn}, kStraight, viewport);
  ASSERT_FALSE(rects.empty());
  // Inside the band: on the inner side of each of its four edges (pixels, y up).
  const FaceCorner outline[4] = {a, b, c, d};
  auto inside = [&](float px, float py) {
    for (int i = 0; i < 4; ++i) {
      const FaceCorner &p = outline[i], &q = outline[(i + 1) % 4];
      const float x0 = (p.x + 1) * 128, y0 = (p.y + 1) * 128;
      const float x1 = (q.x + 1) * 128, y1 = (q.y + 1) * 128;
      if ((x1 - x0) * (py - y0) - (y1 - y0) * (px - x0) < 0) return false;
    }
    return true;
  };
  int covered = 0, band = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const int n = Covering(rects, x + 0.5f, y + 0.5f);
      ASSERT_LE(n, 1) << "rectangles overlap at " << x << "," << y;
      covered += n;
      if (inside(x + 0.5f, y + 0.5f)) {
        ++band;
        ASSERT_EQ(n, 1) << "not covered: " << x << "," << y;
      }
    }
  EXPECT_GT(band, 1000);
  EXPECT_LT(covered, 256 * 256 / 4) << "the band covers " << band << " pixels";
  const auto fromStrip = vl::CoveringRects({strip}, kStraight, viewport);
  ASSERT_EQ(fromStrip.size(), rects.size());
  for (size_t i = 0; i < rects.size(); ++i) {
    EXPECT_EQ(fromStrip[i].x, rects[i].x);
    EXPECT_EQ(fromStrip[i].y, rects[i].y);
    EXPECT_EQ(fromStrip[i].wide, rects[i].wide);
    EXPECT_EQ(fromStrip[i].high, rects[i].high);
  }
}

// Many scattered quads: never more rectangles than asked for, every pixel still covered once.
TEST(LayerTiles, CoveringRectsGiveWayToFewerLargerOnes) {
  const int viewport[4] = {0, 0, 640, 480};
  std::vector<vl::FaceQuad> drawn;
  for (int k = 0; k < 40; ++k) {
    const float x = -0.95f + 0.047f * k, y = (k % 2 ? 0.6f : -0.7f) + 0.005f * k;
    drawn.push_back(Square(x, y, x + 0.01f, y + 0.01f));
  }
  for (size_t most : {size_t{1000}, size_t{12}, size_t{3}}) {
    SCOPED_TRACE(most);
    const auto rects = vl::CoveringRects(drawn, kStraight, viewport, 32, most);
    ASSERT_FALSE(rects.empty());
    EXPECT_LE(rects.size(), most);
    for (const auto& q : drawn) {
      // The centre of each square, in pixels.
      const float px = (q.corners[0].x + q.corners[3].x + 2) * 0.25f * 640;
      const float py = (q.corners[0].y + q.corners[3].y + 2) * 0.25f * 480;
      EXPECT_EQ(Covering(rects, px, py), 1) << px << "," << py;
    }
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const auto &a = rects[i], &b = rects[j];
        EXPECT_FALSE(a.x < b.x + b.wide && b.x < a.x + a.wide && a.y < b.y + b.high &&
                     b.y < a.y + a.high)
            << "overlap";
      }
  }
}

}  // namespace
