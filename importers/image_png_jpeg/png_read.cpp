// png_read.cpp - PNG files into SKorIMAGE records through libpng. Every bit depth and colour
// type is reduced to 8-bit red, green, blue (and alpha); 16-bit channels are rounded, not cut.
// libpng's messages are dropped (the plug-ins show and log nothing) and its errors end the
// decode through png_longjmp.
#include <png.h>
#include <setjmp.h>
#include <string.h>

#include <new>

#include "image_codecs.h"
#include "image_limits.h"

namespace {

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Whether the file carries alpha: an alpha channel, a palette with an entry that is not opaque,
// or a transparent grey level or colour.
bool HasAlpha(png_structp png, png_infop info, int colour) {
  if (colour & PNG_COLOR_MASK_ALPHA) return true;
  if (!png_get_valid(png, info, PNG_INFO_tRNS)) return false;
  if (colour != PNG_COLOR_TYPE_PALETTE) return true;
  png_bytep alphas = nullptr;
  int count = 0;
  png_get_tRNS(png, info, &alphas, &count, nullptr);
  for (int i = 0; alphas != nullptr && i < count; ++i)
    if (alphas[i] != 255) return true;
  return false;
}

// What one decode holds; the caller releases it whichever way the decode ends.
struct PngDecode {
  png_structp png = nullptr;
  png_infop info = nullptr;
  unsigned char* pixels = nullptr;
  png_bytep* rows = nullptr;
  png_uint_32 width = 0, height = 0;
  int bytes = 0;
};

// The decode itself. An error of libpng comes back here through setjmp; nothing of this frame is
// used after that, and all that was allocated is in `d`.
bool Decode(PngDecode* d, FILE* file) {
  if (setjmp(png_jmpbuf(d->png))) return false;
  png_init_io(d->png, file);
  // libpng itself refuses larger sides in the header, before it holds any row.
  png_set_user_limits(d->png, KOR_IMAGE_MAX_SIDE, KOR_IMAGE_MAX_SIDE);
  // Only the pixels, the palette and its transparency are used. libpng reads a text chunk whole
  // into memory, as long as its header says (a damaged length asks for up to 2 GB); the chunks we
  // ignore are skipped through a small buffer instead.
  png_set_keep_unknown_chunks(d->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(d->png, d->info);
  int depth = 0, colour = 0;
  png_get_IHDR(d->png, d->info, &d->width, &d->height, &depth, &colour, nullptr, nullptr, nullptr);
  if (!KorImageSizeAccepted(d->width, d->height)) return false;

  const bool alpha = HasAlpha(d->png, d->info, colour);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d->png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(d->png);
  if (alpha && png_get_valid(d->png, d->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(d->png);
  png_set_scale_16(d->png);
  png_set_gray_to_rgb(d->png);
  png_set_interlace_handling(d->png);
  png_read_update_info(d->png, d->info);
  d->bytes = alpha ? 4 : 3;
  // The rows libpng will write must be the rows we allocate.
  if (png_get_rowbytes(d->png, d->info) != static_cast<size_t>(d->width) * d->bytes) return false;

  const size_t stride = static_cast<size_t>(d->width) * d->bytes;
  d->pixels = static_cast<unsigned char*>(::operator new(stride * d->height, std::nothrow));
  d->rows = new (std::nothrow) png_bytep[d->height];
  if (d->pixels == nullptr || d->rows == nullptr) return false;
  for (png_uint_32 y = 0; y < d->height; ++y) d->rows[y] = d->pixels + y * stride;
  // A file whose data ends before its last row, or whose data is damaged, ends in OnError.
  png_read_image(d->png, d->rows);
  return true;
}

}  // namespace

bool KorPng_Read(FILE* file, SKorIMAGE* image) {
  if (file == nullptr || image == nullptr) return false;
  PngDecode d;
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (d.png == nullptr) return false;
  d.info = png_create_info_struct(d.png);
  const bool decoded = d.info != nullptr && Decode(&d, file);
  png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
  delete[] d.rows;
  if (!decoded) {
    ::operator delete(d.pixels);
    return false;
  }
  image->data = d.pixels;  // the holder releases it with ::operator delete
  image->width = static_cast<int32_t>(d.width);
  image->height = static_cast<int32_t>(d.height);
  image->bpp = d.bytes * 8;
  return true;
}
