// The preview picture: the scene as the saver shows it, composed from the generated textures
// (sky box, the three layers, stars forming a picture, the logo) as Direct3D 9 blends them.
#pragma once
#include <cstdint>
#include <vector>

#include "cube_render.h"

struct ShotInputs {
  const CubeImages* sky;                   // linear light
  const CubeImages *fog, *dust, *planets;  // display values, premultiplied
  const ImageF *particle, *logo;
  std::vector<uint8_t> picture;  // one sprite picture, already reduced to its upper four bits
  int edge;
};

ImageF ComposeShot(const ShotInputs& in, int width, int height);
