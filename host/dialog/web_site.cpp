// Web-site button: the ".htm" program from the shell's associations, the address as its single
// quoted argument. The install folder may be in any script: the address is built in UTF-8 and
// handed to the shell as UTF-16.
#include "web_site.h"

#include <shlwapi.h>
#include <shellapi.h>

#include "web_address.h"
#include "website_config.h"

namespace {

// A NUL-terminated text from one encoding into another's buffer; false when it does not fit.
bool ToUtf8(const wchar_t* wide, char* out, int outSize) {
  return WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, outSize, nullptr, nullptr) > 0;
}
bool FromUtf8(const char* utf8, wchar_t* out, int outChars) {
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, out, outChars) > 0;
}

}  // namespace

void OpenWebSite(HWND dialog, const wchar_t* installFolder) {
  char folder[4 * MAX_PATH];
  char argument[8 * MAX_PATH + 16];
  wchar_t wideArgument[8 * MAX_PATH + 16];
  if (!ToUtf8(installFolder, folder, sizeof folder) ||
      BuildBrowserArgument(SV_WEBSITE_ADDRESS, folder, argument, sizeof argument) !=
          WEB_ADDRESS_OK ||
      !FromUtf8(argument, wideArgument, sizeof wideArgument / sizeof wideArgument[0])) {
    MessageBeep(MB_ICONWARNING);
    return;
  }
  wchar_t program[MAX_PATH] = L"";
  DWORD length = MAX_PATH;
  if (FAILED(AssocQueryStringW(ASSOCF_INIT_DEFAULTTOSTAR, ASSOCSTR_EXECUTABLE, L".htm", L"Open",
                               program, &length)) ||
      !program[0]) {
    return;  // no browser registered: nothing to start
  }
  ShellExecuteW(dialog, L"open", program, wideArgument, nullptr, SW_SHOWNORMAL);
}
