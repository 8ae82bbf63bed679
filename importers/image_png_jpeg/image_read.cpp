// image_read.cpp - a PNG or JPEG file told apart by its first bytes: a file goes to the decoder
// of what it is, whatever its name says.
#include <string.h>

#include "image_codecs.h"

bool KorImage_Read(FILE* file, SKorIMAGE* image) {
  static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static const unsigned char kJpegStart[3] = {0xFF, 0xD8, 0xFF};  // start of image, a marker
  if (file == nullptr) return false;
  unsigned char start[8];
  const size_t n = fread(start, 1, sizeof start, file);
  if (fseek(file, 0, SEEK_SET) != 0) return false;
  if (n == sizeof start && memcmp(start, kPngSignature, sizeof kPngSignature) == 0)
    return KorPng_Read(file, image);
  if (n >= sizeof kJpegStart && memcmp(start, kJpegStart, sizeof kJpegStart) == 0)
    return KorJpeg_Read(file, image);
  return false;
}
