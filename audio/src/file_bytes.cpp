// file_bytes.cpp — a binary file stream with 64-bit offsets (std::streamoff on every platform).
#include "file_bytes.h"

#include <fstream>

namespace sva {

// Ok can come with an empty out: an offset equal to the file's size passes the check, while one
// byte more is BadRegion. A length past the end is cut, so offset 90 and length 50 in a 100-byte
// file read 10 bytes.
ReadResult ReadFileRegion(const char* path, uint64_t offset, uint64_t length,
                          std::vector<uint8_t>& out) {
  out.clear();
  if (!path) return ReadResult::CannotOpen;
  std::ifstream f(path, std::ios::binary);
  if (!f) return ReadResult::CannotOpen;
  f.seekg(0, std::ios::end);
  const std::streamoff size = f ? std::streamoff(f.tellg()) : -1;
  if (size < 0) return ReadResult::CannotOpen;
  if (offset > uint64_t(size)) return ReadResult::BadRegion;
  uint64_t want = uint64_t(size) - offset;
  if (length != 0 && length < want) want = length;
  if (want > kMaxFileBytes) return ReadResult::TooLarge;
  f.seekg(std::streamoff(offset), std::ios::beg);
  if (!f) return ReadResult::BadRegion;
  out.resize(size_t(want));
  if (want) {
    f.read(reinterpret_cast<char*>(out.data()), std::streamsize(want));
    // A short read keeps just the bytes that arrived and still counts as Ok.
    out.resize(size_t(f.gcount()));
  }
  return ReadResult::Ok;
}

}  // namespace sva
