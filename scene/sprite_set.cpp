// sprite_set.cpp - reading, checking and colour-correcting a sprite set.
#include "sprite_set.h"

#include <cstdio>

#include "scene_platform.h"

// The new bytes replace buffer_ only after every check has passed, so a failed load leaves the
// earlier set in place.
bool SpriteSet::LoadFromFile(const char* path) {
  FILE* f = fopen(NativePath(path).c_str(), "rb");
  if (!f) return false;
  long length = -1;
  if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
  if (length < 0 || fseek(f, 0, SEEK_SET) != 0) {
    fclose(f);
    return false;
  }
  // With the slack, even an empty file has a readable, zero edge byte; it loads as a set of no
  // pictures.
  std::vector<uint8_t> bytes(static_cast<size_t>(length) + kSpriteSlack, 0);
  size_t got = length > 0 ? fread(bytes.data(), 1, static_cast<size_t>(length), f) : 0;
  fclose(f);
  if (got != static_cast<size_t>(length)) return false;
  if (bytes[2] > kMaxSpriteEdge) return false;  // would overrun the star table
  buffer_.swap(bytes);
  fileLength_ = static_cast<size_t>(length);
  return true;
}

void SpriteSet::Assign(const uint8_t* bytes, size_t length) {
  buffer_.assign(length + kSpriteSlack, 0);
  for (size_t i = 0; i < length; ++i) buffer_[i] = bytes[i];
  fileLength_ = length;
}

void SpriteSet::CorrectColors() {
  // Starting at 4 keeps the picture count and edge length intact; 255 becomes 240.
  for (size_t i = 4; i < buffer_.size(); ++i) buffer_[i] &= 0xF0;
}

int SpriteSet::UsablePictures() const {
  int usable = PictureCount() - 1;
  size_t area = static_cast<size_t>(StarCount());
  if (area == 0 || buffer_.size() < 4) return usable;
  // Whole pictures inside the buffer (file and slack); picture 0 always fits.
  size_t held = (buffer_.size() - 4) / area;
  // The slack counts towards held: with N = 10, E = 128 and two pictures in the file, held is 3,
  // so 9 drops to 3.
  if (usable > 0 && static_cast<size_t>(usable) > held) usable = static_cast<int>(held);
  return usable;
}

uint8_t SpriteSet::Pixel(int index, int row, int column) const {
  int e = Edge();
  size_t offset = 4 + (static_cast<size_t>(index) * e + row) * e + column;
  // With E = 8, picture 1, row 2, column 3 is at 4 + (8 + 2) * 8 + 3 = 87.
  return offset < buffer_.size() ? buffer_[offset] : 0;
}
