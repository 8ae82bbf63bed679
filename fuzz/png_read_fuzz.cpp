// PNG files through the Linux image importer's libpng code (KorPng_Read), then, for what it
// accepts, through the exporter's (KorPng_Write) and back: a decoded image is whole and within
// the limits, and writing it and reading it again gives the same pixels.
#include <stdio.h>
#include <string.h>

#include "fuzz_input.h"
#include "image_codecs.h"
#include "image_limits.h"

namespace {

// The decode of `size` bytes from memory, or false.
bool Read(const uint8_t* data, size_t size, SKorIMAGE* image) {
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (file == nullptr) return false;
  const bool decoded = KorPng_Read(file, image);
  fclose(file);
  return decoded;
}

size_t PixelBytes(const SKorIMAGE& image) {
  return static_cast<size_t>(image.width) * image.height * (image.bpp / 8);
}

// Traps unless the record is what a decode promises: pixels, a size within the limits, 24 or 32
// bits. The last byte is read so that the sanitizer sees a buffer too short.
void CheckDecoded(const SKorIMAGE& image) {
  if (image.data == nullptr || !KorImageSizeAccepted(image.width, image.height) ||
      (image.bpp != 24 && image.bpp != 32))
    __builtin_trap();
  volatile unsigned char last = image.data[PixelBytes(image) - 1];
  (void)last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  SKorIMAGE image;
  memset(&image, 0, sizeof image);
  if (!Read(data, size, &image)) {
    if (image.data != nullptr) __builtin_trap();  // a refusal leaves the record as it was
    return 0;
  }
  CheckDecoded(image);

  char* written = nullptr;
  size_t writtenSize = 0;
  FILE* out = open_memstream(&written, &writtenSize);
  if (out == nullptr) __builtin_trap();
  const bool encoded = KorPng_Write(image, out);
  fclose(out);
  if (!encoded) __builtin_trap();
  SKorIMAGE again;
  memset(&again, 0, sizeof again);
  if (!Read(reinterpret_cast<const uint8_t*>(written), writtenSize, &again)) __builtin_trap();
  if (again.width != image.width || again.height != image.height || again.bpp != image.bpp ||
      memcmp(again.data, image.data, PixelBytes(image)) != 0)
    __builtin_trap();
  free(written);
  ::operator delete(again.data);
  ::operator delete(image.data);
  return 0;
}
