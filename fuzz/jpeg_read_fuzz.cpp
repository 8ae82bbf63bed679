// JPEG files through the Linux image importer's libjpeg code (KorJpeg_Read): a decoded image is
// whole, 24 bits and within the limits; a refusal leaves the record as it was.
#include <stdio.h>
#include <string.h>

#include "fuzz_input.h"
#include "image_codecs.h"
#include "image_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (file == nullptr) return 0;
  SKorIMAGE image;
  memset(&image, 0, sizeof image);
  const bool decoded = KorJpeg_Read(file, &image);
  fclose(file);
  if (!decoded) {
    if (image.data != nullptr) __builtin_trap();
    return 0;
  }
  if (image.data == nullptr || image.bpp != 24 || !KorImageSizeAccepted(image.width, image.height))
    __builtin_trap();
  // The last byte is read so that the sanitizer sees a buffer too short.
  volatile unsigned char last = image.data[static_cast<size_t>(image.width) * image.height * 3 - 1];
  (void)last;
  ::operator delete(image.data);
  return 0;
}
