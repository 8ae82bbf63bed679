// KorPIC_Platform.h - the one place where the container's public header differs between the
// platforms: how the library exports its names, and the GDI bitmap of CKorPIC_IMAGE, which
// exists on Windows only (elsewhere an image is handed on as its SKorIMAGE pixels).
#ifndef KORPIC_PLATFORM_H
#define KORPIC_PLATFORM_H

#if defined(_WIN32)
#include <windows.h>

#if defined(KORPIC_BUILD)
#define KORPIC_API __declspec(dllexport)
#else
#define KORPIC_API __declspec(dllimport)
#endif

// A GDI bitmap compatible with `dc`, or NULL. swapRB exchanges bytes 0 and 2 of every pixel of
// the record itself (red-green-blue to the blue-green-red of a DIB); 8-bit images are converted
// on a copy and left untouched. The caller deletes the bitmap (DeleteObject).
#define KORPIC_IMAGE_PLATFORM_OPERATIONS \
  HBITMAP CreateBitmap(SKorIMAGE* image, HDC dc, bool swapRB);

#else
#define KORPIC_API __attribute__((visibility("default")))
#define KORPIC_IMAGE_PLATFORM_OPERATIONS
#endif

#endif  // KORPIC_PLATFORM_H
