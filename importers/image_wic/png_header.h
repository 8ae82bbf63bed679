// png_header.h - the size a PNG file declares in its header, read without decoding.
#ifndef KOR_PNG_HEADER_H
#define KOR_PNG_HEADER_H

#include <stdint.h>
#include <stdio.h>
#include <string.h>

// True when `path` starts with the PNG signature and an IHDR chunk; sets the declared size.
inline bool ReadPngHeaderSize(const char* path, uint32_t* width, uint32_t* height) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  unsigned char header[24];
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return false;
  const size_t n = fread(header, 1, sizeof header, file);
  fclose(file);
  if (n != sizeof header || memcmp(header, kSignature, 8) != 0 || memcmp(header + 12, "IHDR", 4))
    return false;
  auto be32 = [](const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  };
  *width = be32(header + 16);
  *height = be32(header + 20);
  return true;
}

#endif  // KOR_PNG_HEADER_H
