// url_download_wininet.cpp — Windows: InternetOpenUrl with timeouts, HTTP status check and a
// size cap. Certificate checks stay as WinINet does them: a bad https certificate fails the
// download.
#include <windows.h>
#include <wininet.h>

#include <cstring>

#include "bass.h"
#include "url_download.h"

namespace sva {

namespace {
// Applied separately to connecting, sending and receiving, so it bounds each of these waits and
// not the download as a whole.
constexpr DWORD kTimeoutMs = 15000;

// Closes its handle on every return path. DownloadUrl declares session before request, so the
// request, destroyed first, is closed before the session it belongs to.
struct InternetHandle {
  HINTERNET h = nullptr;
  ~InternetHandle() {
    if (h) InternetCloseHandle(h);
  }
};
}  // namespace

int DownloadUrl(const char* url, std::vector<uint8_t>& out) {
  out.clear();
  if (!IsHttpUrl(url)) return BASS_ERROR_FILEOPEN;
  InternetHandle session, request;
  session.h = InternetOpenA("Starvane", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!session.h) return BASS_ERROR_NONET;
  // Set on the session before the request is opened, because the request takes its timeouts from
  // there.
  DWORD timeout = kTimeoutMs;
  InternetSetOptionA(session.h, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof(timeout));
  InternetSetOptionA(session.h, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof(timeout));
  InternetSetOptionA(session.h, INTERNET_OPTION_SEND_TIMEOUT, &timeout, sizeof(timeout));
  const DWORD flags = INTERNET_FLAG_NO_UI | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                      INTERNET_FLAG_NO_COOKIES;
  request.h = InternetOpenUrlA(session.h, url, nullptr, 0, flags, 0);
  if (!request.h) return BASS_ERROR_FILEOPEN;

  // A server's error page also opens as a readable body; without this test a 404 page would be
  // returned as the file.
  DWORD status = 0, statusSize = sizeof(status);
  if (HttpQueryInfoA(request.h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                     &statusSize, nullptr) &&
      (status < 200 || status >= 300))
    return BASS_ERROR_FILEOPEN;

  uint8_t chunk[16384];
  for (;;) {
    DWORD got = 0;
    if (!InternetReadFile(request.h, chunk, sizeof(chunk), &got)) {
      out.clear();
      return BASS_ERROR_FILEOPEN;
    }
    // A successful read of zero bytes marks the end of the body.
    if (got == 0) break;
    // Tested before appending, so out never grows past the cap; a body of exactly 268435456 bytes
    // still passes.
    if (out.size() + got > kMaxDownloadBytes) {
      out.clear();
      return BASS_ERROR_MEM;
    }
    out.insert(out.end(), chunk, chunk + got);
  }
  return BASS_OK;
}

}  // namespace sva
