// texture_texels.h - dropping a texture's RGBA buffer once the device holds the texture
// (internal). The drawables call it after their textures are made: nothing they do reads the
// buffer again, and it would be a second copy of every texel the device already has.
#pragma once

#include "vl_texture.h"

namespace vl {

inline void ReleaseTexels(CVL_TEXTURE& texture) {
  delete[] texture.pixels;
  texture.pixels = nullptr;
}

}  // namespace vl
