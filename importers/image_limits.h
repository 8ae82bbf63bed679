// image_limits.h - the largest image our image plug-ins accept. A file that declares more is
// refused before any pixel buffer is allocated, so a damaged or hostile header cannot make a
// plug-in ask for more than 16384 x 4096 pixels' worth of memory (256 MiB at 32 bits).
#ifndef KOR_IMAGE_LIMITS_H
#define KOR_IMAGE_LIMITS_H

#include <stdint.h>

#define KOR_IMAGE_MAX_SIDE 16384u                   // pixels per row, and rows
#define KOR_IMAGE_MAX_PIXELS (64u * 1024u * 1024u)  // width * height

inline bool KorImageSizeAccepted(uint64_t width, uint64_t height) {
  return width > 0 && height > 0 && width <= KOR_IMAGE_MAX_SIDE && height <= KOR_IMAGE_MAX_SIDE &&
         width * height <= KOR_IMAGE_MAX_PIXELS;
}

#endif  // KOR_IMAGE_LIMITS_H
