// image_ops.cpp - colour depth conversion, two-pass resampling and flips of an SKorIMAGE.
// New buffers come from the global ::operator new of the shared runtime; a replaced buffer is
// left to the caller.
#include "image_ops.h"

#include <math.h>
#include <string.h>

#include <new>

namespace {

// Pixel buffers of the operations, released on every early return.
struct PixelBuffer {
  unsigned char* bytes = nullptr;
  ~PixelBuffer() { ::operator delete(bytes); }
  unsigned char* Release() {
    unsigned char* taken = bytes;
    bytes = nullptr;
    return taken;
  }
};

// The old layout, kept beside the working copy of the pixels.
struct PixelSource {
  const unsigned char* data;
  int32_t width, height, bpp;
  const unsigned char* palette;
};

bool InImage(const unsigned char* data, int32_t width, int32_t height, int32_t x, int32_t y) {
  return data != nullptr && width > 0 && height > 0 && x >= 0 && y >= 0 && x < width && y < height;
}

size_t PixelOffset(int32_t width, int32_t x, int32_t y, int bytes) {
  return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
         static_cast<size_t>(bytes);
}

// Reads one pixel as channel 0, 1, 2 and alpha.
bool ReadPixel(const PixelSource& src, int32_t x, int32_t y, unsigned char rgba[4]) {
  if (!InImage(src.data, src.width, src.height, x, y)) return false;
  const int bytes = KorImage_BytesPerPixel(src.bpp);
  const unsigned char* p = src.data + PixelOffset(src.width, x, y, bytes);
  switch (src.bpp) {
    case 8:
      memcpy(rgba, src.palette + 3 * p[0], 3);
      rgba[3] = 255;
      return true;
    case 15:  // 0RRRRRGG GGGBBBBB, high byte first
      rgba[0] = static_cast<unsigned char>(((p[0] >> 2) & 0x1F) * 8);
      rgba[1] = static_cast<unsigned char>((((p[0] & 0x03) << 3) | (p[1] >> 5)) * 8);
      rgba[2] = static_cast<unsigned char>((p[1] & 0x1F) * 8);
      rgba[3] = 255;
      return true;
    case 24:
      memcpy(rgba, p, 3);
      rgba[3] = 255;
      return true;
    case 32:
      memcpy(rgba, p, 4);
      return true;
    default:
      return false;
  }
}

// Writes one pixel from channel 0, 1, 2 and alpha; 8 and 16 bits cannot be written.
bool WritePixel(SKorIMAGE* image, int32_t x, int32_t y, const unsigned char rgba[4]) {
  if (!InImage(image->data, image->width, image->height, x, y)) return false;
  const int bytes = KorImage_BytesPerPixel(image->bpp);
  unsigned char* p = image->data + PixelOffset(image->width, x, y, bytes);
  switch (image->bpp) {
    case 15: {
      const unsigned r = rgba[0] >> 3, g = rgba[1] >> 3, b = rgba[2] >> 3;
      p[0] = static_cast<unsigned char>((r << 2) | (g >> 3));
      p[1] = static_cast<unsigned char>(((g & 0x07) << 5) | b);
      return true;
    }
    case 24:
      memcpy(p, rgba, 3);
      return true;
    case 32:
      memcpy(p, rgba, 4);
      return true;
    default:
      return false;
  }
}

// Bits of storage per pixel in the size rule of ChangeColorDepth: 15 bits take 16.
uint64_t StorageBits(int bpp) { return bpp == 15 ? 16 : static_cast<uint64_t>(bpp); }

}  // namespace

int KorImage_BytesPerPixel(int bpp) {
  switch (bpp) {
    case 8:
      return 1;
    case 15:
    case 16:
      return 2;
    case 24:
      return 3;
    case 32:
      return 4;
    default:
      return 0;
  }
}

unsigned char* KorImage_AllocPixels(uint64_t width, uint64_t height, uint64_t bytesPerPixel) {
  const uint64_t limit = KORPIC_MAX_BUFFER_BYTES;
  if (width != 0 && height > limit / width) return nullptr;
  const uint64_t pixels = width * height;
  if (bytesPerPixel != 0 && pixels > limit / bytesPerPixel) return nullptr;
  const uint64_t size = pixels * bytesPerPixel;
  return static_cast<unsigned char*>(
      ::operator new(size ? static_cast<size_t>(size) : 1, std::nothrow));
}

uint32_t KorImage_ChangeColorDepth(SKorIMAGE* image, int depth) {
  // A negative size, a size without pixels or a depth beyond 32 bits has nothing that could be
  // read or written: refused before anything is allocated.
  if (image == nullptr) return KORPIC_ERR_PIXEL;
  if (image->width < 0 || image->height < 0 || image->bpp < 0 || image->bpp > 32 || depth < 0 ||
      depth > 32 || (image->data == nullptr && image->width != 0 && image->height != 0))
    return KORPIC_ERR_PIXEL;
  const uint64_t w = static_cast<uint64_t>(image->width), h = static_cast<uint64_t>(image->height);
  const uint64_t oldBits = w * h * StorageBits(image->bpp);
  const uint64_t newBits = w * h * StorageBits(depth);
  // The working copy of the old pixels, with their depth and palette beside it.
  PixelBuffer copy, target;
  copy.bytes = KorImage_AllocPixels(oldBits / 8, 1, 1);
  target.bytes = KorImage_AllocPixels(newBits / 8, 1, 1);
  if (copy.bytes == nullptr || target.bytes == nullptr) return KORPIC_ERR_NO_MEMORY;
  if (oldBits / 8 != 0) memcpy(copy.bytes, image->data, oldBits / 8);
  memset(target.bytes, 0, newBits / 8);  // a failure below leaves zeros, not stale memory
  unsigned char palette[KORPI_PALETTE_SIZE];
  memcpy(palette, image->palette, sizeof palette);
  const PixelSource source = {copy.bytes, image->width, image->height, image->bpp, palette};

  image->bpp = depth;
  image->data = target.Release();  // the previous buffer stays the caller's
  for (int32_t y = 0; y < source.height; ++y) {
    for (int32_t x = 0; x < source.width; ++x) {
      unsigned char rgba[4];
      if (!ReadPixel(source, x, y, rgba) || !WritePixel(image, x, y, rgba))
        return KORPIC_ERR_PIXEL;  // the record keeps the new depth and the partly written buffer
    }
  }
  return KORPIC_OK;
}

namespace {

// Resamples one line of n pixels (B bytes each, `srcStep` bytes apart) to n2 pixels (`dstStep`
// bytes apart). Shrinking picks: D[round(p)] = S[x] with p advancing by n2/n in 32-bit float.
// Enlarging interpolates between neighbours. The pixels the rule leaves unwritten at the end of
// the line (enlarging always leaves some) repeat the last source pixel, so no buffer byte stays
// uninitialised.
void ResampleLine(const unsigned char* src, size_t srcStep, uint32_t n, unsigned char* dst,
                  size_t dstStep, uint32_t n2, int B) {
  const float s = static_cast<float>(n2) / static_cast<float>(n);
  uint32_t written = 0;  // the rules write a leading run D[0 .. written-1]
  if (n2 < n) {
    float p = 0.0f;
    for (uint32_t x = 0; x < n; ++x) {
      const double k = floor(static_cast<double>(p) + 0.5);
      if (k < n2) {
        memcpy(dst + static_cast<size_t>(k) * dstStep, src + x * srcStep, B);
        if (static_cast<uint32_t>(k) + 1 > written) written = static_cast<uint32_t>(k) + 1;
      }
      p = p + s;
    }
  } else {
    for (uint32_t x = 0; x + 1 < n; ++x) {
      uint64_t i0 = static_cast<uint64_t>(floor(static_cast<double>(x) * s));
      uint64_t i1 = static_cast<uint64_t>(floor(static_cast<double>(x + 1) * s));
      if (i1 > n2 - 1) i1 = n2 - 1;
      if (i0 > n2 - 1) i0 = n2 - 1;
      const uint64_t m = (i1 > i0) ? i1 - i0 : 1;
      const unsigned char* a = src + x * srcStep;
      const unsigned char* b = a + srcStep;
      for (int c = 0; c < B; ++c) {
        const float d = static_cast<float>(b[c] - a[c]) / static_cast<float>(m);
        for (uint64_t j = 0; j < m && i0 + j < n2; ++j) {
          double v = a[c] + static_cast<double>(j) * d;
          v = v < 0.0 ? 0.0 : (v > 255.0 ? 255.0 : v);
          dst[(i0 + j) * dstStep + c] = static_cast<unsigned char>(v);  // truncated toward zero
        }
      }
      if (i0 + m > written) written = static_cast<uint32_t>(i0 + m < n2 ? i0 + m : n2);
    }
  }
  const unsigned char* last = src + static_cast<size_t>(n - 1) * srcStep;
  for (uint32_t k = written; k < n2; ++k) memcpy(dst + k * dstStep, last, B);
}

}  // namespace

uint32_t KorImage_Resize(SKorIMAGE* image, uint32_t width, uint32_t height) {
  if (image == nullptr || image->data == nullptr) return KORPIC_ERR_NO_PIXELS;
  if (image->width <= 0 || image->height <= 0 || width == 0 || height == 0)
    return KORPIC_ERR_ZERO_SIZE;
  const uint32_t W = static_cast<uint32_t>(image->width), H = static_cast<uint32_t>(image->height);
  if (width == W && height == H) return KORPIC_OK;
  if (image->bpp != 24 && image->bpp != 32) return KORPIC_ERR_UNSUPPORTED;
  const int B = image->bpp / 8;

  // Row pass: every row to the new width (W' x H), reading the record.
  PixelBuffer rows, columns;
  const unsigned char* current = image->data;
  if (width != W) {
    rows.bytes = KorImage_AllocPixels(width, H, B);
    if (rows.bytes == nullptr) return KORPIC_ERR_NO_MEMORY;
    for (uint32_t y = 0; y < H; ++y)
      ResampleLine(image->data + static_cast<size_t>(y) * W * B, B, W,
                   rows.bytes + static_cast<size_t>(y) * width * B, B, width, B);
    current = rows.bytes;
  }
  // Column pass: every column of that result to the new height (W' x H').
  if (height != H) {
    columns.bytes = KorImage_AllocPixels(width, height, B);
    if (columns.bytes == nullptr) return KORPIC_ERR_NO_MEMORY;
    const size_t rowBytes = static_cast<size_t>(width) * B;
    for (uint32_t x = 0; x < width; ++x)
      ResampleLine(current + static_cast<size_t>(x) * B, rowBytes, H,
                   columns.bytes + static_cast<size_t>(x) * B, rowBytes, height, B);
    current = columns.bytes;
  }
  // The result goes into a buffer of its own, which becomes the record's.
  PixelBuffer result;
  result.bytes = KorImage_AllocPixels(width, height, B);
  if (result.bytes == nullptr) return KORPIC_ERR_NO_MEMORY;
  memcpy(result.bytes, current, static_cast<size_t>(width) * height * B);
  image->data = result.Release();
  image->width = static_cast<int32_t>(width);
  image->height = static_cast<int32_t>(height);
  return KORPIC_OK;
}

uint32_t KorImage_VerticalFlip(SKorIMAGE* image) {
  if (image == nullptr || image->data == nullptr) return KORPIC_ERR_NO_PIXELS;
  const int bytes = KorImage_BytesPerPixel(image->bpp);
  if (bytes == 0) return KORPIC_ERR_FLIP_DEPTH;
  if (image->width <= 0 || image->height <= 0) return KORPIC_OK;
  const size_t rowBytes = static_cast<size_t>(image->width) * bytes;
  for (int32_t i = 0; i < image->height / 2; ++i) {
    unsigned char* a = image->data + static_cast<size_t>(i) * rowBytes;
    unsigned char* b = image->data + static_cast<size_t>(image->height - 1 - i) * rowBytes;
    for (size_t k = 0; k < rowBytes; ++k) {
      const unsigned char t = a[k];
      a[k] = b[k];
      b[k] = t;
    }
  }
  return KORPIC_OK;
}

uint32_t KorImage_HorizontalFlip(SKorIMAGE* image) {
  if (image == nullptr || image->data == nullptr) return KORPIC_ERR_NO_PIXELS;
  const int bytes = KorImage_BytesPerPixel(image->bpp);
  if (bytes == 0) return KORPIC_ERR_FLIP_DEPTH;
  if (image->width <= 0 || image->height <= 0) return KORPIC_OK;
  const size_t rowBytes = static_cast<size_t>(image->width) * bytes;
  for (int32_t y = 0; y < image->height; ++y) {
    unsigned char* row = image->data + static_cast<size_t>(y) * rowBytes;
    for (int32_t j = 0; j < image->width / 2; ++j) {
      unsigned char* a = row + static_cast<size_t>(j) * bytes;
      unsigned char* b = row + static_cast<size_t>(image->width - 1 - j) * bytes;
      for (int k = 0; k < bytes; ++k) {
        const unsigned char t = a[k];
        a[k] = b[k];
        b[k] = t;
      }
    }
  }
  return KORPIC_OK;
}
