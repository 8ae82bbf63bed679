// image_checks.h - what the engine checks before it trusts an image: the size a file declares
// in its header (before an importer decodes it) and the record an importer hands back.
// Portable.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KorPlugInContract.h"

namespace vl {

// The importers' own limits: sides of at most 16384 pixels, at most 64 Mi pixels in all.
constexpr uint64_t kImportMaxSide = 16384;
constexpr uint64_t kImportMaxPixels = 64ull * 1024 * 1024;
// The largest texture the engine makes, in texels after padding to powers of two: 4096 x 4096
// (64 MiB of RGBA). Beyond it one image would cost the process hundreds of megabytes in its
// decoded, padded and device copies.
constexpr uint64_t kMaxTextureTexels = 4096ull * 4096ull;

// The sides a PNG (IHDR) or JPEG (first SOF marker) file declares, read from its header
// without decoding. False for other formats and for headers that cannot be read.
bool ReadDeclaredImageSize(const char* path, uint32_t* width, uint32_t* height);

// Whether an image of these sides fits a texture: each padded side within maxSide (the
// device's limit) and the padded texels within kMaxTextureTexels.
bool TextureSizeAccepted(uint64_t width, uint64_t height, uint64_t maxSide);

// Checks a record an importer reported as loaded: pixels present, sides positive and within the
// importers' limits, depth 24 or 32, and the pixel bytes the sides need (computed in 64 bits)
// within blockBytes, the size of the buffer as allocated (0 when it is not known).
enum class ImageRecordFault { kNone, kNoPixels, kBadSides, kBadDepth, kShortBuffer };
ImageRecordFault CheckImageRecord(const SKorIMAGE& image, size_t blockBytes);

}  // namespace vl
