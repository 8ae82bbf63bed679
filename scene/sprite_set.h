// sprite_set.h - the sprite-set file (".usf"): a stack of square grey-level pictures.
// Layout: byte 0 = N pictures, byte 2 = edge length E, bytes 1 and 3 unused, then picture k at
// offset 4 + k*E*E, one brightness byte per pixel, row by row from the top. The file is held
// with 16384 zero bytes after it, so reads a little past its end see no stars.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kMaxSpriteEdge = 128;     // the star table holds 128 x 128 stars
constexpr size_t kSpriteSlack = 16384;  // zero bytes after the file: one largest picture

class SpriteSet {
 public:
  // Reads the whole file. False when it cannot be opened or read, or when its edge length
  // exceeds kMaxSpriteEdge (more stars than the table holds).
  bool LoadFromFile(const char* path);
  // Keeps the upper four bits of every byte from offset 4 on: values 1..15 become 0.
  void CorrectColors();

  int Edge() const { return buffer_.size() > 2 ? buffer_[2] : 0; }
  int PictureCount() const { return buffer_.empty() ? 0 : buffer_[0]; }  // N, as stored
  int StarCount() const { return Edge() * Edge(); }
  // Pictures that may be chosen: N - 1, but only as many as the buffer actually holds.
  int UsablePictures() const;
  // Pixel (row, column) of picture index; index must be 0 or below UsablePictures().
  uint8_t Pixel(int index, int row, int column) const;

  // Replaces the buffer with bytes (plus the slack), as if read from a file.
  void Assign(const uint8_t* bytes, size_t length);

 private:
  std::vector<uint8_t> buffer_;  // file bytes followed by kSpriteSlack zero bytes
  size_t fileLength_ = 0;
};
