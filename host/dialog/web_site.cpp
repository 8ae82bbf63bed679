// Web-site button: the ".htm" program from the shell's associations, the address as its single
// quoted argument.
#include "web_site.h"

#include <shlwapi.h>
#include <shellapi.h>

#include "web_address.h"
#include "website_config.h"

void OpenWebSite(HWND dialog, const char* installFolder) {
  char argument[2 * MAX_PATH + 16];
  if (BuildBrowserArgument(SV_WEBSITE_ADDRESS, installFolder, argument, sizeof argument) !=
      WEB_ADDRESS_OK) {
    MessageBeep(MB_ICONWARNING);
    return;
  }
  char program[MAX_PATH] = "";
  DWORD length = MAX_PATH;
  if (FAILED(AssocQueryStringA(ASSOCF_INIT_DEFAULTTOSTAR, ASSOCSTR_EXECUTABLE, ".htm", "Open",
                               program, &length)) ||
      !program[0]) {
    return;  // no browser registered: nothing to start
  }
  ShellExecuteA(dialog, "open", program, argument, nullptr, SW_SHOWNORMAL);
}
