// The product icon: the scene's star glow on a disc of deep space, at every size Windows asks
// for, in one .ico file.
#pragma once
#include <cstdint>
#include <vector>

#include "image.h"

// Sizes in the icon file, smallest first.
extern const int kIconSizes[7];

// The icon at size x size texels, straight alpha, display values.
ImageF IconImage(int size);
// An .ico file with one image per size: 32-bit bitmaps with their mask, the 256 one as PNG.
std::vector<uint8_t> EncodeIcon(const std::vector<Image8>& images);
