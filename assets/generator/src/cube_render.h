// Painting the six faces of a box from functions of direction, and splatting point stars onto
// them, so that every face shows one continuous sky.
#pragma once
#include <functional>
#include <vector>

#include "cube_faces.h"
#include "image.h"

struct CubeImages {
  ImageF face[kFaceCount];
};

// field(d, rgba) gives the value of direction d. Each texel takes the field at its Direct3D 9
// direction, mixed with the half-turned direction on the rim of the Top plane (RimWeight).
using DirectionField = std::function<void(Vec3 d, float rgba[4])>;
CubeImages RenderCube(int size, const DirectionField& field);
CubeImages DownsampleCube(const CubeImages& src);

// Face size at which a star's size and brightness are given.
constexpr int kStarReferenceSize = 1024;

struct Star {
  Vec3 dir;     // unit direction
  Vec3 colour;  // linear light at the peak
  float sigma;  // angular radius of the core, in texels of a kStarReferenceSize face
  float halo;   // relative strength of a wide halo (bright stars), 0 for none
};

// Adds the stars as small Gaussian discs (premultiplied, alpha unchanged). On smaller faces a
// star keeps its light but not its size: it spreads over at least about one texel and its peak
// drops accordingly, so low qualities show fewer, fainter points rather than large blobs. Stars
// near a face edge fade out so that filtering never pulls one across to the opposite edge.
void SplatStars(CubeImages& cube, const std::vector<Star>& stars);
