// texture_backend.h - the two back-end halves of CVL_TEXTURE and the file decoding they share
// (internal).
#pragma once

#include "vl_texture.h"

namespace texture_files {
// Decodes an image file through the engine's image importers (or takes what the prefetch
// workers decoded) into padded RGBA texels from operator new[], which become the caller's.
// On failure returns LoadFromFile's code and *texels stays null.
uint32_t LoadTexels(const char* file, unsigned char** texels, uint32_t* textureWidth,
                    uint32_t* textureHeight);
}  // namespace texture_files

namespace vl {
// What CVL_TEXTURE asks of the back end chosen at Init.
struct TextureOps {
  uint32_t (*create)(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width, uint32_t height,
                     bool smooth);
  // A texture of texels decoded from `file` (the back end may need to make it again).
  uint32_t (*createFromFile)(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width,
                             uint32_t height, bool smooth, const char* file);
  void (*bind)(const CVL_TEXTURE& texture);
  // The object is going (may be null: nothing to do).
  void (*forget)(const CVL_TEXTURE& texture);
};
}  // namespace vl

namespace texture_gl {
extern const vl::TextureOps kOps;
}  // namespace texture_gl

namespace texture_d3d9 {
extern const vl::TextureOps kOps;
// The texture's Direct3D texture on the open device: the one it holds, or for a copy made
// before a Reset the one loaded again in its place; null when there is none.
IDirect3DTexture9* Live(const CVL_TEXTURE& texture);
}  // namespace texture_d3d9
