// url_download.h — fetches an http:// or https:// URL whole into memory through WinINet.
// Anything else is refused before any network access. Windows only.
#pragma once
#include <cstdint>
#include <vector>

namespace sva {

constexpr uint64_t kMaxDownloadBytes = 256ull * 1024 * 1024;

// True for "http://..." and "https://..." (scheme case-insensitive) with a host part.
bool IsHttpUrl(const char* text);
// Returns 0 or a BASS error code.
int DownloadUrl(const char* url, std::vector<uint8_t>& out);

}  // namespace sva
