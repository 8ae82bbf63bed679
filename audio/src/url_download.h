// url_download.h — fetches an http:// or https:// URL whole into memory. Anything else is
// refused before any network access. IsHttpUrl is portable (url_download.cpp); the download is
// the platform's: WinINet on Windows (url_download_wininet.cpp); on Linux every URL is
// refused (url_download_posix.cpp).
#pragma once
#include <cstdint>
#include <vector>

namespace sva {

constexpr uint64_t kMaxDownloadBytes = 256ull * 1024 * 1024;

// True for "http://..." and "https://..." (scheme case-insensitive) with a host part.
bool IsHttpUrl(const char* text);
// Returns 0 or a BASS error code (BASS_ERROR_FILEOPEN for a URL that cannot be fetched).
int DownloadUrl(const char* url, std::vector<uint8_t>& out);

}  // namespace sva
