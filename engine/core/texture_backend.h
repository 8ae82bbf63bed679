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

namespace texture_gl {
uint32_t Create(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width, uint32_t height,
                bool smooth);
void Bind(const CVL_TEXTURE& texture);
}  // namespace texture_gl

namespace texture_d3d9 {
// A texture of the caller's texels, in the managed pool: Direct3D keeps a system-memory copy
// of it, so it outlives a Reset of a lost device.
uint32_t Create(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width, uint32_t height,
                bool smooth);
// A texture loaded from `file`, in the default pool: the device holds its only copy. A Reset
// releases it and it is loaded from the file again afterwards.
uint32_t CreateFromFile(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width,
                        uint32_t height, bool smooth, const char* file);
void Bind(const CVL_TEXTURE& texture);
// The texture's Direct3D texture on the open device: the one it holds, or for a copy made
// before a Reset the one loaded again in its place; null when there is none.
IDirect3DTexture9* Live(const CVL_TEXTURE& texture);
// The object is going: nothing made after a Reset is handed to it any more.
void Forget(const CVL_TEXTURE& texture);
}  // namespace texture_d3d9
