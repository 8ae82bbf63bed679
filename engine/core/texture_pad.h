// texture_pad.h - turning a decoded image into power-of-two RGBA texels (portable).
#pragma once

#include <cstdint>

namespace vl {

// The smallest power of two not below size (doubling at most 255 times from 1).
uint32_t TextureSide(int32_t size);

// Copies a 24- or 32-bit image (rows top first, no gap) into the top-left corner of a
// textureWidth-wide RGBA buffer; 24-bit pixels get alpha 255. Texels outside stay as they are.
void CopyImageToTexels(const unsigned char* image, int32_t width, int32_t height, int32_t bpp,
                       unsigned char* texels, uint32_t textureWidth);

}  // namespace vl
