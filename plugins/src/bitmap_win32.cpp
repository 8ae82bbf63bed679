// bitmap_win32.cpp - CKorPIC_IMAGE::CreateBitmap: an SKorIMAGE as a device-dependent GDI bitmap.
#include <string.h>

#include <new>

#include "KorPlugInC.h"
#include "image_ops.h"

namespace {

// Module-wide, as every CreateBitmap fills them anew: the header of the last bitmap and its
// handle.
BITMAPINFOHEADER g_bitmapHeader;
HBITMAP g_lastBitmap = nullptr;

void FillHeader(int32_t width, int32_t height, int bpp) {
  memset(&g_bitmapHeader, 0, sizeof g_bitmapHeader);
  g_bitmapHeader.biSize = sizeof(BITMAPINFOHEADER);
  g_bitmapHeader.biWidth = width;
  g_bitmapHeader.biHeight = height;  // positive: rows run bottom-up
  g_bitmapHeader.biPlanes = 1;
  g_bitmapHeader.biBitCount = static_cast<WORD>(bpp);
  g_bitmapHeader.biCompression = BI_RGB;
  g_bitmapHeader.biSizeImage =
      static_cast<DWORD>(width) * static_cast<DWORD>(height) * static_cast<DWORD>(bpp / 8);
  g_bitmapHeader.biXPelsPerMeter = 11811;
  g_bitmapHeader.biYPelsPerMeter = 11811;
}

// Exchanges channel 0 and channel 2 of every pixel (red-green-blue to blue-green-red).
void SwapRedBlue(unsigned char* data, size_t pixels, int bytes) {
  for (size_t i = 0; i < pixels; ++i, data += bytes) {
    const unsigned char t = data[0];
    data[0] = data[2];
    data[2] = t;
  }
}

// Copies the rows bottom-up, each filled to a multiple of four bytes, and makes the bitmap
// from the header filled last.
HBITMAP MakeBitmap(HDC dc, const unsigned char* data, int32_t width, int32_t height, int bytes) {
  const size_t rowBytes = static_cast<size_t>(width) * bytes;
  const size_t stride = (rowBytes + 3) & ~static_cast<size_t>(3);
  unsigned char* rows = KorImage_AllocPixels(stride, static_cast<uint64_t>(height), 1);
  if (rows == nullptr) return nullptr;
  for (int32_t y = 0; y < height; ++y) {
    unsigned char* row = rows + static_cast<size_t>(height - 1 - y) * stride;
    memcpy(row, data + static_cast<size_t>(y) * rowBytes, rowBytes);
    memset(row + rowBytes, 0, stride - rowBytes);
  }
  g_lastBitmap =
      CreateDIBitmap(dc, &g_bitmapHeader, CBM_INIT, rows,
                     reinterpret_cast<const BITMAPINFO*>(&g_bitmapHeader), DIB_RGB_COLORS);
  ::operator delete(rows);
  return g_lastBitmap;
}

bool HasPixels(const SKorIMAGE* image) {
  return image->data != nullptr && image->width > 0 && image->height > 0;
}

}  // namespace

HBITMAP CKorPIC_IMAGE::CreateBitmap(SKorIMAGE* image, HDC dc, bool swapRB) {
  if (image == nullptr) return nullptr;
  if (image->bpp > 8) {
    // Only the depths of SKorIMAGE have a known pixel size to copy.
    const int bytes = KorImage_BytesPerPixel(image->bpp);
    if (bytes == 0 || !HasPixels(image)) return nullptr;
    FillHeader(image->width, image->height, image->bpp);
    // Two-byte pixels have no byte 2 of their own: only 24 and 32 bits are exchanged.
    if (swapRB && bytes >= 3)
      SwapRedBlue(image->data, static_cast<size_t>(image->width) * image->height, bytes);
    return MakeBitmap(dc, image->data, image->width, image->height, bytes);
  }

  // 8 bits: converted to 24 bits on a copy; the caller's record stays as it is. Depths below
  // 8 bits have no layout that could be read: no bitmap.
  if (image->bpp != 8 || !HasPixels(image)) return nullptr;
  SKorIMAGE copy;
  memcpy(copy.palette, image->palette, sizeof copy.palette);
  copy.width = image->width;
  copy.height = image->height;
  copy.bpp = 8;
  copy.data = KorImage_AllocPixels(image->width, image->height, 1);
  if (copy.data == nullptr) return nullptr;
  memcpy(copy.data, image->data, static_cast<size_t>(image->width) * image->height);
  unsigned char* indexed = copy.data;
  KorImage_ChangeColorDepth(&copy, 24);
  if (copy.data != indexed) ::operator delete(indexed);
  HBITMAP bitmap = nullptr;
  if (copy.bpp == 24 && HasPixels(&copy)) {
    FillHeader(copy.width, copy.height, 24);
    if (swapRB) SwapRedBlue(copy.data, static_cast<size_t>(copy.width) * copy.height, 3);
    bitmap = MakeBitmap(dc, copy.data, copy.width, copy.height, 3);
  }
  ::operator delete(copy.data);
  return bitmap;
}
