// layer_tiles.cpp - judging a face's tiles and cutting its geometry to them.
#include "layer_tiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace vl {

bool FaceTiles::Drawn(LayerBlend blend, uint32_t column, uint32_t row) const {
  const std::vector<uint8_t>& drawn = blend == LayerBlend::kOne ? drawnOne : drawnSourceAlpha;
  return drawn[static_cast<size_t>(row) * columns + column] != 0;
}

uint32_t FaceTiles::DrawnCount(LayerBlend blend) const {
  const std::vector<uint8_t>& drawn = blend == LayerBlend::kOne ? drawnOne : drawnSourceAlpha;
  return static_cast<uint32_t>(std::count(drawn.begin(), drawn.end(), uint8_t{1}));
}

FaceTiles FindDrawnTiles(const unsigned char* texels, uint32_t width, uint32_t height,
                         uint32_t side) {
  FaceTiles tiles;
  if (!texels || width == 0 || height == 0 || side == 0) return tiles;
  tiles.width = width;
  tiles.height = height;
  tiles.tileWide = std::min(side, width);
  tiles.tileHigh = std::min(side, height);
  tiles.columns = (width + tiles.tileWide - 1) / tiles.tileWide;
  tiles.rows = (height + tiles.tileHigh - 1) / tiles.tileHigh;
  const size_t count = static_cast<size_t>(tiles.columns) * tiles.rows;

  // Per texel row, per tile column: any alpha, any channel, over the column's texels and one
  // more on each side. Then per tile: the same over its rows and one more above and below.
  std::vector<uint8_t> rowAlpha(static_cast<size_t>(height) * tiles.columns);
  std::vector<uint8_t> rowAny(rowAlpha.size());
  for (uint32_t y = 0; y < height; ++y) {
    const unsigned char* row = texels + static_cast<size_t>(y) * width * 4;
    for (uint32_t c = 0; c < tiles.columns; ++c) {
      const uint32_t x0 = c * tiles.tileWide;
      const uint32_t from = x0 > 0 ? x0 - 1 : 0;
      const uint32_t to = std::min(width, x0 + tiles.tileWide + 1);
      unsigned alpha = 0, any = 0;
      for (uint32_t x = from; x < to; ++x) {
        const unsigned char* t = row + static_cast<size_t>(x) * 4;
        alpha |= t[3];
        any |= t[0] | t[1] | t[2] | t[3];
      }
      rowAlpha[static_cast<size_t>(y) * tiles.columns + c] = alpha != 0;
      rowAny[static_cast<size_t>(y) * tiles.columns + c] = any != 0;
    }
  }
  tiles.drawnSourceAlpha.assign(count, 0);
  tiles.drawnOne.assign(count, 0);
  for (uint32_t r = 0; r < tiles.rows; ++r) {
    const uint32_t y0 = r * tiles.tileHigh;
    const uint32_t from = y0 > 0 ? y0 - 1 : 0;
    const uint32_t to = std::min(height, y0 + tiles.tileHigh + 1);
    for (uint32_t c = 0; c < tiles.columns; ++c) {
      uint8_t alpha = 0, any = 0;
      for (uint32_t y = from; y < to; ++y) {
        alpha |= rowAlpha[static_cast<size_t>(y) * tiles.columns + c];
        any |= rowAny[static_cast<size_t>(y) * tiles.columns + c];
      }
      tiles.drawnSourceAlpha[static_cast<size_t>(r) * tiles.columns + c] = alpha;
      tiles.drawnOne[static_cast<size_t>(r) * tiles.columns + c] = any;
    }
  }
  return tiles;
}

namespace {

// The point of the face at texture coordinates (s, t): the face is a parallelogram whose
// corners sit at s, t in {0, 1}, so each coordinate is a blend of the corner values.
struct FaceMap {
  float at[2][2][3];  // [s][t][x, y, z]

  explicit FaceMap(const FaceCorner face[4]) {
    for (int i = 0; i < 4; ++i) {
      const int s = face[i].s > 0.5f ? 1 : 0, t = face[i].t > 0.5f ? 1 : 0;
      at[s][t][0] = face[i].x;
      at[s][t][1] = face[i].y;
      at[s][t][2] = face[i].z;
    }
  }
  // Exact at the corners and along the edges (a weight of 0 or 1 gives a corner value).
  FaceCorner Point(float s, float t) const {
    FaceCorner p = {s, t, 0, 0, 0};
    float* out[3] = {&p.x, &p.y, &p.z};
    for (int k = 0; k < 3; ++k) {
      const float top = at[0][0][k] * (1 - s) + at[1][0][k] * s;
      const float bottom = at[0][1][k] * (1 - s) + at[1][1][k] * s;
      *out[k] = top * (1 - t) + bottom * t;
    }
    return p;
  }
};

}  // namespace

std::vector<FaceQuad> TileQuads(const FaceCorner face[4], const FaceTiles& tiles,
                                LayerBlend blend) {
  std::vector<FaceQuad> quads;
  if (tiles.Empty()) return quads;
  const FaceMap map(face);
  // Texture coordinates of tile edges: texels over the face's texels, 1 at the far edge.
  const uint32_t wide = tiles.width, high = tiles.height;
  auto edge = [](uint32_t texel, uint32_t side) {
    return texel >= side ? 1.0f : static_cast<float>(texel) / static_cast<float>(side);
  };
  for (uint32_t r = 0; r < tiles.rows; ++r) {
    const float t0 = edge(r * tiles.tileHigh, high);
    const float t1 = edge((r + 1) * tiles.tileHigh, high);
    for (uint32_t c = 0; c < tiles.columns;) {
      if (!tiles.Drawn(blend, c, r)) {
        ++c;
        continue;
      }
      uint32_t end = c + 1;
      while (end < tiles.columns && tiles.Drawn(blend, end, r)) ++end;
      const float s0 = edge(c * tiles.tileWide, wide);
      const float s1 = edge(end * tiles.tileWide, wide);
      FaceQuad quad;
      for (int i = 0; i < 4; ++i)
        quad.corners[i] = map.Point(face[i].s > 0.5f ? s1 : s0, face[i].t > 0.5f ? t1 : t0);
      quads.push_back(quad);
      c = end;
    }
  }
  return quads;
}

namespace {

struct Clip {
  float x, y, z, w;
};

Clip ToClip(const float m[16], const FaceCorner& c) {
  return {
      m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12], m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13],
      m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14], m[3] * c.x + m[7] * c.y + m[11] * c.z + m[15]};
}

// The part of a polygon in front of the viewer (w above a sliver of the near side; whatever the
// rasterizer keeps lies within it).
std::vector<Clip> InFront(const std::vector<Clip>& polygon) {
  constexpr float kNear = 1e-4f;
  std::vector<Clip> kept;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Clip& a = polygon[i];
    const Clip& b = polygon[(i + 1) % polygon.size()];
    const bool aIn = a.w >= kNear, bIn = b.w >= kNear;
    if (aIn) kept.push_back(a);
    if (aIn != bIn) {
      const float f = (kNear - a.w) / (b.w - a.w);
      kept.push_back({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, kNear});
    }
  }
  return kept;
}

}  // namespace

namespace {

// Rows of marked cells as rectangles: runs along each row, a run exactly under one of the row
// before extending it. With wholeRows, each row's cells from its first marked to its last.
std::vector<ScreenRect> MergeCells(const std::vector<uint8_t>& marked, int columns, int rows,
                                   const int viewport[4], int cell, bool wholeRows) {
  const int vx = viewport[0], vy = viewport[1], vw = viewport[2], vh = viewport[3];
  std::vector<ScreenRect> rects;
  std::vector<size_t> open;  // rects that end at the row before, by index
  for (int r = 0; r < rows; ++r) {
    const uint8_t* row = &marked[static_cast<size_t>(r) * columns];
    std::vector<size_t> next;
    for (int c = 0; c < columns;) {
      if (!row[c]) {
        ++c;
        continue;
      }
      int end = c + 1;
      if (wholeRows) {
        for (int k = c + 1; k < columns; ++k)
          if (row[k]) end = k + 1;
      } else {
        while (end < columns && row[end]) ++end;
      }
      const int x = vx + c * cell, wide = std::min(end * cell, vw) - c * cell;
      const int y = vy + r * cell, high = std::min((r + 1) * cell, vh) - r * cell;
      bool extended = false;
      for (size_t k : open)
        if (rects[k].x == x && rects[k].wide == wide) {
          rects[k].high += high;
          next.push_back(k);
          extended = true;
          break;
        }
      if (!extended) {
        rects.push_back({x, y, wide, high});
        next.push_back(rects.size() - 1);
      }
      c = end;
    }
    open.swap(next);
  }
  return rects;
}

}  // namespace

namespace {

struct ScreenPoint {
  double x, y;
};

// Cells never grow past this when rectangles are too many; then rows and the bounding box.
constexpr int kCoarsestCell = 128;

// Whether every corner lies beyond the same side of the view (or behind the viewer): nothing
// of the quad can reach the screen.
bool OutsideOnePlane(const std::vector<Clip>& corners) {
  bool left = true, right = true, below = true, above = true, behind = true;
  for (const Clip& p : corners) {
    left = left && p.x < -p.w, right = right && p.x > p.w;
    below = below && p.y < -p.w, above = above && p.y > p.w;
    behind = behind && p.w <= 0;
  }
  return left || right || below || above || behind;
}

// The corners of a quad in turn around it, whatever order the face gives them in (a strip's or
// a fan's): of the three ways to pair them, the diagonals are the pair of longest total length
// (in a convex quad each diagonal pair is longer than either pair of opposite sides).
std::array<FaceCorner, 4> InTurn(const FaceQuad& quad) {
  const FaceCorner* c = quad.corners;
  auto length = [&](int i, int j) {
    const float dx = c[i].x - c[j].x, dy = c[i].y - c[j].y, dz = c[i].z - c[j].z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };
  const float across02 = length(0, 2) + length(1, 3);  // 0, 1, 2, 3 in turn
  const float across03 = length(0, 3) + length(1, 2);  // 0, 1, 3, 2 (a strip's order)
  const float across01 = length(0, 1) + length(2, 3);  // 0, 2, 1, 3
  if (across02 >= across03 && across02 >= across01) return {c[0], c[1], c[2], c[3]};
  if (across03 >= across01) return {c[0], c[1], c[3], c[2]};
  return {c[0], c[2], c[1], c[3]};
}

// The columns of cells that a convex polygon reaches in the band of pixels [y0, y1]: its x
// extent there, from where its edges cross the band. False when it misses the band.
bool ExtentInBand(const std::vector<ScreenPoint>& polygon, double y0, double y1, double* x0,
                  double* x1) {
  double lo = 1e300, hi = -1e300;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const ScreenPoint& a = polygon[i];
    const ScreenPoint& b = polygon[(i + 1) % polygon.size()];
    if (std::max(a.y, b.y) < y0 || std::min(a.y, b.y) > y1) continue;
    double from = 0, to = 1;  // the part of the edge inside the band
    if (a.y != b.y) {
      from = std::clamp((y0 - a.y) / (b.y - a.y), 0.0, 1.0);
      to = std::clamp((y1 - a.y) / (b.y - a.y), 0.0, 1.0);
    }
    for (const double f : {from, to}) {
      const double x = a.x + (b.x - a.x) * f;
      lo = std::min(lo, x), hi = std::max(hi, x);
    }
  }
  *x0 = lo, *x1 = hi;
  return lo <= hi;
}

// The cells of `cell` pixels, `scale` x `scale` of them as one.
std::vector<uint8_t> Coarser(const std::vector<uint8_t>& marked, int columns, int rows, int scale,
                             int* coarseColumns, int* coarseRows) {
  *coarseColumns = (columns + scale - 1) / scale;
  *coarseRows = (rows + scale - 1) / scale;
  std::vector<uint8_t> coarse(static_cast<size_t>(*coarseColumns) * *coarseRows, 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (marked[static_cast<size_t>(r) * columns + c])
        coarse[static_cast<size_t>(r / scale) * *coarseColumns + c / scale] = 1;
  return coarse;
}

}  // namespace

std::vector<ScreenRect> CoveringRects(const std::vector<FaceQuad>& drawn, const float m[16],
                                      const int viewport[4], int cell, size_t maxRects) {
  std::vector<ScreenRect> rects;
  const int vw = viewport[2], vh = viewport[3];
  if (vw <= 0 || vh <= 0 || cell <= 0 || drawn.empty()) return rects;
  const int columns = (vw + cell - 1) / cell, rows = (vh + cell - 1) / cell;
  std::vector<uint8_t> marked(static_cast<size_t>(columns) * rows, 0);
  bool any = false;
  std::vector<Clip> clipped;
  std::vector<ScreenPoint> polygon;
  for (const FaceQuad& quad : drawn) {
    clipped.clear();
    for (const FaceCorner& c : InTurn(quad)) clipped.push_back(ToClip(m, c));
    if (OutsideOnePlane(clipped)) continue;
    clipped = InFront(clipped);
    if (clipped.size() < 3) continue;
    polygon.clear();
    float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f;
    for (const Clip& p : clipped) {
      const float x = (p.x / p.w + 1) * 0.5f * vw, y = (p.y / p.w + 1) * 0.5f * vh;
      polygon.push_back({x, y});
      left = std::min(left, x), right = std::max(right, x);
      bottom = std::min(bottom, y), top = std::max(top, y);
    }
    if (right + 1 < 0 || left - 1 > vw || top + 1 < 0 || bottom - 1 > vh) continue;
    // A pixel more on every side for the rounding of the projection; then clamped to the
    // viewport (and far-off values kept far from integer overflow).
    const int r0 = static_cast<int>(std::max(0.0f, std::min(bottom - 1, float(vh)))) / cell;
    const int r1 = static_cast<int>(std::max(0.0f, std::min(top + 1, float(vh - 1)))) / cell;
    for (int r = r0; r <= std::min(r1, rows - 1); ++r) {
      double x0 = 0, x1 = 0;
      if (!ExtentInBand(polygon, r * cell - 1.0, (r + 1) * cell + 1.0, &x0, &x1)) continue;
      if (x1 + 1 < 0 || x0 - 1 > vw) continue;
      const int from = static_cast<int>(std::clamp(x0 - 1, 0.0, double(vw - 1))) / cell;
      const int to = static_cast<int>(std::clamp(x1 + 1, 0.0, double(vw - 1))) / cell;
      for (int c = from; c <= std::min(to, columns - 1); ++c) {
        marked[static_cast<size_t>(r) * columns + c] = 1;
        any = true;
      }
    }
  }
  if (!any) return rects;
  // Too many rectangles: the same cells counted in larger ones, then one span per row, then
  // the bounding rectangle.
  int scaledColumns = columns, scaledRows = rows, scaled = cell;
  std::vector<uint8_t> coarse;
  const std::vector<uint8_t>* grid = &marked;
  for (int scale = 1;; scale *= 2) {
    if (scale > 1) {
      coarse = Coarser(marked, columns, rows, scale, &scaledColumns, &scaledRows);
      grid = &coarse;
    }
    scaled = cell * scale;
    rects = MergeCells(*grid, scaledColumns, scaledRows, viewport, scaled, false);
    if (rects.size() <= maxRects || scaled >= kCoarsestCell) break;
  }
  if (rects.size() > maxRects)
    rects = MergeCells(*grid, scaledColumns, scaledRows, viewport, scaled, true);
  if (rects.size() > maxRects) {
    ScreenRect bound = rects[0];
    for (const ScreenRect& r : rects) {
      const int right = std::max(bound.x + bound.wide, r.x + r.wide);
      const int top = std::max(bound.y + bound.high, r.y + r.high);
      bound.x = std::min(bound.x, r.x);
      bound.y = std::min(bound.y, r.y);
      bound.wide = right - bound.x;
      bound.high = top - bound.y;
    }
    rects.assign(1, bound);
  }
  return rects;
}

namespace {
bool layerTiles = true;
}  // namespace

void SetLayerTiles(bool on) { layerTiles = on; }
bool LayerTilesOn() { return layerTiles; }

}  // namespace vl
