// file_bytes.cpp — stdio with 64-bit offsets.
#include "file_bytes.h"

#include <cstdio>

namespace sva {

namespace {
#ifdef _WIN32
int Seek(FILE* f, uint64_t pos, int whence) { return _fseeki64(f, int64_t(pos), whence); }
int64_t Tell(FILE* f) { return _ftelli64(f); }
#else
int Seek(FILE* f, uint64_t pos, int whence) { return fseeko(f, off_t(pos), whence); }
int64_t Tell(FILE* f) { return int64_t(ftello(f)); }
#endif
}  // namespace

ReadResult ReadFileRegion(const char* path, uint64_t offset, uint64_t length,
                          std::vector<uint8_t>& out) {
  out.clear();
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return ReadResult::CannotOpen;
  ReadResult result = ReadResult::Ok;
  int64_t size = -1;
  if (Seek(f, 0, SEEK_END) == 0) size = Tell(f);
  if (size < 0) {
    result = ReadResult::CannotOpen;
  } else if (offset > uint64_t(size)) {
    result = ReadResult::BadRegion;
  } else {
    uint64_t want = uint64_t(size) - offset;
    if (length != 0 && length < want) want = length;
    if (want > kMaxFileBytes) {
      result = ReadResult::TooLarge;
    } else if (Seek(f, offset, SEEK_SET) != 0) {
      result = ReadResult::BadRegion;
    } else {
      out.resize(size_t(want));
      out.resize(want ? std::fread(out.data(), 1, out.size(), f) : 0);
    }
  }
  std::fclose(f);
  return result;
}

}  // namespace sva
