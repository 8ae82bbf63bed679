// url_download_posix.cpp — Linux: no download. The system offers no HTTP client of its own
// (WinINet's part on Windows), and a hand-made one with TLS is not worth its risk for a music
// track: every URL is refused at once, as one that cannot be opened, without network access.
#include "bass.h"
#include "url_download.h"

namespace sva {

int DownloadUrl(const char* url, std::vector<uint8_t>& out) {
  (void)url;
  out.clear();
  return BASS_ERROR_FILEOPEN;
}

}  // namespace sva
