// file_bytes.h — reads a region of a file into memory, bounded in size. Portable.
#pragma once
#include <cstdint>
#include <vector>

namespace sva {

constexpr uint64_t kMaxFileBytes = 512ull * 1024 * 1024;

enum class ReadResult { Ok, CannotOpen, BadRegion, TooLarge };

// length 0: from offset to the end.
ReadResult ReadFileRegion(const char* path, uint64_t offset, uint64_t length,
                          std::vector<uint8_t>& out);

}  // namespace sva
