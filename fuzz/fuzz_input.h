// fuzz_input.h - small helpers shared by the fuzz targets: taking values off the front of the
// input, and a private file for readers that only take a path.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace svfuzz {

// Reads values off the front of the input; past its end every value is 0.
class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return offset_ < size_ ? data_[offset_++] : 0; }
  uint16_t Word() {
    const uint16_t low = Byte();
    return static_cast<uint16_t>(low | (Byte() << 8));
  }
  const uint8_t* Rest() const { return data_ + offset_; }
  size_t RestSize() const { return size_ - offset_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

// The path of this process's scratch file, written with the input for a reader that opens a
// path itself. One file per process, so targets running side by side do not meet.
inline const std::string& ScratchPath(const char* extension) {
  static const std::string path =
      std::string("/tmp/svfuzz-") + std::to_string(getpid()) + extension;
  return path;
}

inline bool WriteScratch(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace svfuzz
