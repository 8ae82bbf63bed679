// The web-site button's address, checked and turned into the single, quoted argument that the
// browser receives. Portable: no Win32.
#pragma once
#include <stddef.h>

// Results of building the browser argument.
enum WebAddressResult {
  WEB_ADDRESS_OK = 0,
  WEB_ADDRESS_ERR_SCHEME,     // a scheme other than http://, https:// or file://
  WEB_ADDRESS_ERR_CHARACTER,  // a quote, a backslash or a control character in the address
  WEB_ADDRESS_ERR_EMPTY,      // nothing to open
  WEB_ADDRESS_ERR_TOO_LONG,   // does not fit the output buffer
};

// address: either an absolute http://, https:// or file:// address, or the name of a page in the
// install folder (no scheme), which becomes a file:/// address of installFolder.
// On success out holds the address in double quotes ("..."), with blanks written as %20, so that
// the browser sees exactly one argument that cannot start a switch.
WebAddressResult BuildBrowserArgument(const char* address, const char* installFolder, char* out,
                                      size_t outSize);
