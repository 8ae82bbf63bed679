// texture_backend.h - the two back-end halves of CVL_TEXTURE (internal).
#pragma once

#include "vl_texture.h"

namespace texture_gl {
uint32_t Create(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width, uint32_t height,
                bool smooth);
void Bind(const CVL_TEXTURE& texture);
}  // namespace texture_gl

namespace texture_d3d9 {
uint32_t Create(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width, uint32_t height,
                bool smooth);
void Bind(const CVL_TEXTURE& texture);
}  // namespace texture_d3d9
