// image_ops.h - colour depth, resampling and flips of an SKorIMAGE. Platform-free; the
// CKorPIC_IMAGE class forwards to these.
#ifndef KORPIC_IMAGE_OPS_H
#define KORPIC_IMAGE_OPS_H

#include <stddef.h>
#include <stdint.h>

#include "KorPIC_Results.h"
#include "KorPlugInContract.h"

// Bytes per pixel of a depth: 1, 2, 2, 3, 4 for 8, 15, 16, 24, 32 bits; 0 for any other.
int KorImage_BytesPerPixel(int bpp);
// The largest pixel buffer the operations allocate (2 GiB - 1, the reach of the 32-bit sizes of
// a record and of a bitmap header): larger requests report no memory.
#define KORPIC_MAX_BUFFER_BYTES 0x7FFFFFFFull
// A buffer from the shared runtime's global ::operator new, or nullptr (also when the size
// w * h * bytesPerPixel exceeds KORPIC_MAX_BUFFER_BYTES).
unsigned char* KorImage_AllocPixels(uint64_t width, uint64_t height, uint64_t bytesPerPixel);

uint32_t KorImage_ChangeColorDepth(SKorIMAGE* image, int depth);
uint32_t KorImage_Resize(SKorIMAGE* image, uint32_t width, uint32_t height);
uint32_t KorImage_VerticalFlip(SKorIMAGE* image);
uint32_t KorImage_HorizontalFlip(SKorIMAGE* image);

#endif  // KORPIC_IMAGE_OPS_H
