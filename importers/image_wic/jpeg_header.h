// jpeg_header.h - the size a JPEG file declares in its frame header, read without decoding.
#ifndef KOR_JPEG_HEADER_H
#define KOR_JPEG_HEADER_H

#include <stdint.h>
#include <stdio.h>

// True when `path` starts with a JPEG start-of-image marker and a frame header (SOFn) follows
// within its first segments; sets the declared size. Walks the segments by their lengths, so a
// large metadata segment before the frame header is skipped without being read.
inline bool ReadJpegHeaderSize(const char* path, uint32_t* width, uint32_t* height) {
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return false;
  bool found = false;
  unsigned char start[2];
  if (fread(start, 1, 2, file) == 2 && start[0] == 0xFF && start[1] == 0xD8) {
    for (int segment = 0; segment < 256; ++segment) {
      unsigned char marker[4];
      if (fread(marker, 1, 4, file) != 4 || marker[0] != 0xFF) break;
      const unsigned type = marker[1];
      const long length = (long(marker[2]) << 8) | marker[3];
      if (length < 2) break;
      // Frame headers: SOF0-SOF15 except DHT (C4), JPG (C8) and DAC (CC).
      if (type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC) {
        unsigned char frame[5];
        if (length >= 7 && fread(frame, 1, 5, file) == 5) {
          *height = (uint32_t(frame[1]) << 8) | frame[2];
          *width = (uint32_t(frame[3]) << 8) | frame[4];
          found = true;
        }
        break;
      }
      if (type == 0xDA || type == 0xD9) break;  // scan data or end: no frame header before it
      if (fseek(file, length - 2, SEEK_CUR) != 0) break;
    }
  }
  fclose(file);
  return found;
}

#endif  // KOR_JPEG_HEADER_H
