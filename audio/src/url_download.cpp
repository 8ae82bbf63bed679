// url_download.cpp — which texts count as URLs to fetch (the same on every platform).
#include "url_download.h"

#include <cstddef>

namespace sva {

namespace {
bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix) {
    char c = *text;
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != *prefix) return false;
  }
  return true;
}
}  // namespace

bool IsHttpUrl(const char* text) {
  if (!text) return false;
  size_t skip;
  if (StartsWithNoCase(text, "http://"))
    skip = 7;
  else if (StartsWithNoCase(text, "https://"))
    skip = 8;
  else
    return false;
  const char c = text[skip];
  return c != '\0' && c != '/' && c != ' ';
}

}  // namespace sva
