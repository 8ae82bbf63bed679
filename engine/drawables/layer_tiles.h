// layer_tiles.h - which tiles of a layer's face add nothing to the picture, and the face's
// geometry without them. Portable: no Win32, OpenGL or Direct3D.
//
// A layer is blended over what is already drawn. A texel adds nothing when the blend leaves the
// colour beneath exactly as it was: with the source factor source-alpha (OpenGL's layers) a
// texel of alpha 0; with the source factor one (Direct3D 9's, which never sets it) only a texel
// that is zero in all four channels. A tile adds nothing when every texel that a linear filter
// may read for a point inside it does: its own and the ring of one texel around it (clamped at
// the face's edges, as the faces clamp their coordinates).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vl {

enum class LayerBlend {
  kSourceAlpha,  // source x alpha + destination x (1 - alpha)
  kOne,          // source + destination x (1 - alpha)
};

constexpr uint32_t kLayerTileSide = 16;  // texels

// The tiles of one face, row by row from the face's top-left texel (texture coordinate 0, 0).
struct FaceTiles {
  uint32_t width = 0, height = 0;  // the face's texels
  uint32_t columns = 0, rows = 0;
  uint32_t tileWide = 0, tileHigh = 0;  // texels per tile (the face's sides when smaller)
  // Per tile: whether it adds something under each blend.
  std::vector<uint8_t> drawnSourceAlpha, drawnOne;

  bool Empty() const { return columns == 0 || rows == 0; }
  bool Drawn(LayerBlend blend, uint32_t column, uint32_t row) const;
  // How many tiles add something under the blend.
  uint32_t DrawnCount(LayerBlend blend) const;
};

// Cuts width x height RGBA (or BGRA: only alpha and "all zero" count) texels into tiles of
// side x side and judges each under both blends. Sides of 0 give no tiles.
FaceTiles FindDrawnTiles(const unsigned char* texels, uint32_t width, uint32_t height,
                         uint32_t side = kLayerTileSide);

// One quad of a face: its texture rectangle [s0, s1] x [t0, t1] and the four corners in the
// face's own order (see TileQuads).
struct FaceCorner {
  float s, t, x, y, z;
};
struct FaceQuad {
  FaceCorner corners[4];
};

// The face's quads of the tiles that add something under the blend: each row of the face cut
// into runs of neighbouring drawn tiles, one quad per run. `face` gives the whole face's four
// corners with their texture coordinates, each coordinate 0 or 1 (any order of corners); every
// quad keeps that order of corners, each corner at the same place of its rectangle. Positions
// come from the face's corners bilinearly, so the outer edges are the face's own and a corner
// shared by two quads has the same value in both.
std::vector<FaceQuad> TileQuads(const FaceCorner face[4], const FaceTiles& tiles, LayerBlend blend);

// A rectangle of the screen in pixels, from the bottom-left corner of the viewport's window
// (OpenGL's scissor; Direct3D's counts from the top: top = height - y - high).
struct ScreenRect {
  int x, y, wide, high;
};

constexpr int kCoveringCell = 16;  // pixels: the cells covering rectangles are made of

// Disjoint screen rectangles that hold every pixel a face's drawn quads can cover: drawing the
// whole face once inside each of them (a scissor test) draws exactly the pixels it draws
// unscissored wherever it adds something, with the very same triangles, so the picture is
// bit for bit the same. clipFromFace maps face points to clip space (column vectors, stored
// column by column: OpenGL's projection x model-view; Direct3D's row-vector world x view x
// projection has the same memory). The viewport is x, y, wide, high in pixels, y from the
// bottom. Quads partly behind the viewer count from the part in front; rectangles are made of
// the cells of `cell` pixels that a quad's outline reaches (a pixel of rounding around it),
// merged along rows and then down. Each rectangle is one more draw of the face, so past maxRects
// they give way to fewer, larger ones: the same cells counted in cells twice as large (up to
// 128 pixels), then one span per row of cells, then the bounding rectangle (drawing more of the
// face than needed costs only time).
std::vector<ScreenRect> CoveringRects(const std::vector<FaceQuad>& drawn,
                                      const float clipFromFace[16], const int viewport[4],
                                      int cell = kCoveringCell, size_t maxRects = 64);

// Whether layers leave out their tiles that add nothing (the default); off, every face is drawn
// whole, the picture the tiles must not change.
void SetLayerTiles(bool on);
bool LayerTilesOn();

}  // namespace vl
