// png_write.cpp - SKorIMAGE records as PNG files through libpng: 24-bit images as RGB, 32-bit
// ones as RGBA, 8-bit ones expanded through their palette to RGB. libpng's messages are dropped
// and its errors end the write through png_longjmp.
#include <png.h>
#include <setjmp.h>

#include <new>

#include "image_codecs.h"
#include "image_limits.h"

namespace {

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// What one write holds; the caller releases it whichever way the write ends.
struct PngEncode {
  png_structp png = nullptr;
  png_infop info = nullptr;
  unsigned char* expanded = nullptr;  // the RGB pixels of an 8-bit image
  png_bytep* rows = nullptr;
};

// The 8-bit image's pixels through its palette.
unsigned char* ExpandPalette(const SKorIMAGE& image) {
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  unsigned char* out = static_cast<unsigned char*>(::operator new(pixels * 3, std::nothrow));
  if (out == nullptr) return nullptr;
  for (size_t i = 0; i < pixels; ++i) {
    const unsigned char* entry = image.palette + 3 * image.data[i];
    out[3 * i] = entry[0];
    out[3 * i + 1] = entry[1];
    out[3 * i + 2] = entry[2];
  }
  return out;
}

// The write itself. An error of libpng comes back here through setjmp; nothing of this frame is
// used after that, and all that was allocated is in `e`.
bool Encode(PngEncode* e, const SKorIMAGE& image, FILE* file) {
  if (setjmp(png_jmpbuf(e->png))) return false;
  const int bytes = image.bpp == 32 ? 4 : 3;
  const unsigned char* pixels = image.data;
  if (image.bpp == 8) {
    e->expanded = ExpandPalette(image);
    if (e->expanded == nullptr) return false;
    pixels = e->expanded;
  }
  e->rows = new (std::nothrow) png_bytep[image.height];
  if (e->rows == nullptr) return false;
  const size_t stride = static_cast<size_t>(image.width) * bytes;
  for (int32_t y = 0; y < image.height; ++y)
    e->rows[y] = const_cast<png_bytep>(pixels + y * stride);  // libpng only reads them

  png_init_io(e->png, file);
  png_set_IHDR(e->png, e->info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8,
               bytes == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(e->png, e->info);
  png_write_image(e->png, e->rows);
  png_write_end(e->png, nullptr);
  return true;
}

}  // namespace

bool KorPng_Writable(const SKorIMAGE& image) {
  return image.data != nullptr &&
         KorImageSizeAccepted(image.width > 0 ? image.width : 0,
                              image.height > 0 ? image.height : 0) &&
         (image.bpp == 8 || image.bpp == 24 || image.bpp == 32);
}

bool KorPng_Write(const SKorIMAGE& image, FILE* file) {
  if (file == nullptr || !KorPng_Writable(image)) return false;
  PngEncode e;
  e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (e.png == nullptr) return false;
  e.info = png_create_info_struct(e.png);
  const bool written = e.info != nullptr && Encode(&e, image, file);
  png_destroy_write_struct(&e.png, e.info ? &e.info : nullptr);
  delete[] e.rows;
  ::operator delete(e.expanded);
  return written;
}
