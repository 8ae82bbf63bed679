// image_checks.cpp - header sizes of PNG and JPEG files and the checks of image records.
#include "image_checks.h"

#include <cstdio>
#include <cstring>

#include "file_path.h"
#include "texture_pad.h"

namespace vl {

namespace {

uint32_t BigEndian16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t BigEndian32(const unsigned char* p) {
  // Each byte is widened to unsigned before the shift: as a plain int, a first byte of 0x80 or
  // more would overflow into the sign bit at << 24.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The 24 bytes are the signature (0 to 7), the first chunk's length (8 to 11) and type (12 to 15),
// then width and height. On failure neither output is written.
bool ReadPngSize(std::FILE* file, uint32_t* width, uint32_t* height) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  unsigned char header[24];
  if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
  if (std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
    return false;
  *width = BigEndian32(header + 16);
  *height = BigEndian32(header + 20);
  return true;
}

// Walks the marker segments up to the first start-of-frame (SOF0..SOF15 but DHT, JPG, DAC).
bool ReadJpegSize(std::FILE* file, uint32_t* width, uint32_t* height) {
  unsigned char mark[2];
  if (std::fread(mark, 1, 2, file) != 2 || mark[0] != 0xFF || mark[1] != 0xD8) return false;
  // The cap ends the walk in a file that strings together endless short segments or bare markers.
  for (int segments = 0; segments < 1000; ++segments) {
    int byte = std::fgetc(file);
    if (byte != 0xFF) return false;
    do {
      byte = std::fgetc(file);  // past fill bytes
    } while (byte == 0xFF);
    if (byte == EOF || byte == 0xD9 || byte == 0xDA) return false;  // end, or scan before a frame
    if (byte == 0x01 || (byte >= 0xD0 && byte <= 0xD7)) continue;   // markers without a length
    unsigned char length[2];
    if (std::fread(length, 1, 2, file) != 2) return false;
    const uint32_t bytes = BigEndian16(length);
    // The length counts its own two bytes, so a smaller value would make the seek below go
    // backwards.
    if (bytes < 2) return false;
    const bool frame = byte >= 0xC0 && byte <= 0xCF && byte != 0xC4 && byte != 0xC8 && byte != 0xCC;
    if (frame) {
      unsigned char sof[5];  // precision, height, width
      // Seven is the two length bytes plus the five read here.
      if (bytes < 7 || std::fread(sof, 1, 5, file) != 5) return false;
      *height = BigEndian16(sof + 1);
      *width = BigEndian16(sof + 3);
      return true;
    }
    // Two bytes of the segment are already read: a length of 16 skips 14 more. A seek past the end
    // may succeed, but the next fgetc then gives EOF and the walk fails.
    if (std::fseek(file, static_cast<long>(bytes - 2), SEEK_CUR) != 0) return false;
  }
  return false;
}

}  // namespace

bool ReadDeclaredImageSize(const char* path, uint32_t* width, uint32_t* height) {
  std::FILE* file = std::fopen(NativePath(path).c_str(), "rb");
  if (!file) return false;
  bool known = ReadPngSize(file, width, height);
  if (!known) {
    // The PNG attempt has consumed up to 24 bytes, and the JPEG marker must be read from the
    // start.
    std::rewind(file);
    known = ReadJpegSize(file, width, height);
  }
  std::fclose(file);
  return known;
}

bool TextureSizeAccepted(uint64_t width, uint64_t height, uint64_t maxSide) {
  // Sides are bounded before they are narrowed to int32_t below; the padded sides, not the given
  // ones, are then held to maxSide and the texel limit.
  if (width == 0 || height == 0 || width > kImportMaxSide || height > kImportMaxSide) return false;
  const uint64_t paddedWidth = TextureSide(static_cast<int32_t>(width));
  const uint64_t paddedHeight = TextureSide(static_cast<int32_t>(height));
  return paddedWidth <= maxSide && paddedHeight <= maxSide &&
         paddedWidth * paddedHeight <= kMaxTextureTexels;
}

ImageRecordFault CheckImageRecord(const SKorIMAGE& image, size_t blockBytes) {
  if (!image.data) return ImageRecordFault::kNoPixels;
  // Signed sides are tested before the casts, since a negative one would turn into a huge unsigned
  // value.
  if (image.width <= 0 || image.height <= 0) return ImageRecordFault::kBadSides;
  const uint64_t width = static_cast<uint64_t>(image.width);
  const uint64_t height = static_cast<uint64_t>(image.height);
  if (width > kImportMaxSide || height > kImportMaxSide || width * height > kImportMaxPixels)
    return ImageRecordFault::kBadSides;
  if (image.bpp != 24 && image.bpp != 32) return ImageRecordFault::kBadDepth;
  // For example, 640 x 480 at 24 bits needs 640 * 480 * 3 = 921600 bytes, with no row padding
  // counted.
  const uint64_t needed = width * height * static_cast<uint64_t>(image.bpp / 8);
  // A blockBytes of 0 stands for an unknown size and skips this test; a larger block than needed
  // passes.
  if (blockBytes != 0 && blockBytes < needed) return ImageRecordFault::kShortBuffer;
  return ImageRecordFault::kNone;
}

}  // namespace vl
