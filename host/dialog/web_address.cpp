// Web-site address checks. The argument goes to whatever program opens ".htm" files, so it must
// stay one argument: no quote can end it early, no backslash can escape the closing quote, and
// the leading quote keeps it from looking like a switch.
#include "web_address.h"

#include <ctype.h>
#include <string.h>

namespace {

// Appends bytes to a bounded buffer; remembers when anything did not fit.
struct BoundedText {
  char* out;
  size_t size;
  size_t length = 0;
  bool overflow = false;

  void Put(char c) {
    if (length + 1 >= size) {
      overflow = true;
      return;
    }
    out[length++] = c;
    out[length] = '\0';
  }
  void Put(const char* s) {
    for (; *s; ++s) Put(*s);
  }
};

bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix) {
    if (tolower(static_cast<unsigned char>(*text)) != *prefix) return false;
  }
  return true;
}

// A scheme is letters, digits, '+', '-' or '.' after a letter, ended by ':'.
bool HasScheme(const char* address) {
  if (!isalpha(static_cast<unsigned char>(address[0]))) return false;
  for (const char* p = address + 1; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == ':') return true;
    if (!isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

// Copies one address byte, writing blanks as %20; refuses what could break the quoting.
bool PutAddressChar(BoundedText& text, unsigned char c) {
  if (c == ' ') {
    text.Put("%20");
    return true;
  }
  if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') return false;
  text.Put(static_cast<char>(c));
  return true;
}

}  // namespace

WebAddressResult BuildBrowserArgument(const char* address, const char* installFolder, char* out,
                                      size_t outSize) {
  if (!out || outSize == 0) return WEB_ADDRESS_ERR_TOO_LONG;
  out[0] = '\0';
  if (!address || !address[0]) return WEB_ADDRESS_ERR_EMPTY;

  BoundedText text{out, outSize};
  text.Put('"');
  if (HasScheme(address)) {
    if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://") &&
        !StartsWithNoCase(address, "file://")) {
      out[0] = '\0';
      return WEB_ADDRESS_ERR_SCHEME;
    }
  } else {
    // A page of the install folder: file:///C:/Folder/page.htm (backslashes become slashes).
    if (!installFolder || !installFolder[0]) {
      out[0] = '\0';
      return WEB_ADDRESS_ERR_EMPTY;
    }
    text.Put("file:///");
    for (const char* p = installFolder; *p; ++p) {
      unsigned char c = static_cast<unsigned char>(*p == '\\' ? '/' : *p);
      if (!PutAddressChar(text, c)) {
        out[0] = '\0';
        return WEB_ADDRESS_ERR_CHARACTER;
      }
    }
    if (text.length > 0 && out[text.length - 1] != '/') text.Put('/');
  }
  for (const char* p = address; *p; ++p) {
    if (!PutAddressChar(text, static_cast<unsigned char>(*p))) {
      out[0] = '\0';
      return WEB_ADDRESS_ERR_CHARACTER;
    }
  }
  text.Put('"');
  if (text.overflow) {
    out[0] = '\0';
    return WEB_ADDRESS_ERR_TOO_LONG;
  }
  return WEB_ADDRESS_OK;
}
