// Image operations on records of odd sizes and depths. The input is a header
//   byte 0: operation (depth change, resize, vertical or horizontal flip)
//   byte 1, 2: width and height (0..255), byte 3: depth (an index into the depths below)
//   bytes 4, 5: new width and height, or the new depth's index
// then the palette and the pixels (zeros where the input ends). The record is consistent, as
// the container hands it over: its buffer holds width x height pixels of its depth.
#include <cstring>
#include <new>

#include "fuzz_input.h"
#include "image_ops.h"

namespace {

// The depths a record may claim, valid and not.
const int kDepths[] = {8, 15, 16, 24, 32, 0, 1, 4, 7, 12, 31, 33, 48, -8};
constexpr int kDepthCount = sizeof kDepths / sizeof kDepths[0];

// Takes the record's buffer if the operation replaced it.
void ReleaseIfNew(SKorIMAGE& image, unsigned char* original) {
  if (image.data != original) ::operator delete(image.data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  svfuzz::InputReader input(data, size);
  const int operation = input.Byte() % 4;
  SKorIMAGE image;
  image.width = input.Byte();
  image.height = input.Byte();
  image.bpp = kDepths[input.Byte() % kDepthCount];
  const uint8_t a = input.Byte(), b = input.Byte();
  for (unsigned char& entry : image.palette) entry = input.Byte();

  int bytes = KorImage_BytesPerPixel(image.bpp);
  if (bytes == 0) bytes = 4;  // a depth without a size: give the pixels room anyway
  const size_t pixelBytes = static_cast<size_t>(image.width) * image.height * bytes;
  unsigned char* pixels = static_cast<unsigned char*>(::operator new(pixelBytes ? pixelBytes : 1));
  std::memset(pixels, 0, pixelBytes);
  std::memcpy(pixels, input.Rest(), input.RestSize() < pixelBytes ? input.RestSize() : pixelBytes);
  image.data = pixels;

  switch (operation) {
    case 0:
      KorImage_ChangeColorDepth(&image, kDepths[a % kDepthCount]);
      break;
    case 1:
      KorImage_Resize(&image, a, b);
      break;
    case 2:
      KorImage_VerticalFlip(&image);
      break;
    default:
      KorImage_HorizontalFlip(&image);
      break;
  }
  ReleaseIfNew(image, pixels);
  ::operator delete(pixels);
  return 0;
}
