// The web-site button's argument: one quoted argument, only http, https and file addresses.
#include <gtest/gtest.h>

#include <string>

#include "web_address.h"

namespace {

// The folder matters only for an address without a scheme. A drive letter reads as a scheme, so
// C:/Windows is refused for its scheme, whereas -new-window starts with no letter, counts as a
// page name and fails for want of a folder.
TEST(WebAddress, Cases) {
  struct Case {
    const char* address;
    const char* folder;
    WebAddressResult result;
    const char* argument;
  } cases[] = {
      {"https://example.org/starvane", "", WEB_ADDRESS_OK, "\"https://example.org/starvane\""},
      {"HTTP://example.org/a?b=c&d=e", "", WEB_ADDRESS_OK, "\"HTTP://example.org/a?b=c&d=e\""},
      {"file:///C:/Starvane/about.htm", "", WEB_ADDRESS_OK, "\"file:///C:/Starvane/about.htm\""},
      {"about.htm", "C:\\Program Files\\Starvane", WEB_ADDRESS_OK,
       "\"file:///C:/Program%20Files/Starvane/about.htm\""},
      {"about.htm", "C:\\", WEB_ADDRESS_OK, "\"file:///C:/about.htm\""},
      {"docs/about us.htm", "D:\\Saver", WEB_ADDRESS_OK,
       "\"file:///D:/Saver/docs/about%20us.htm\""},
      {"https://example.org/a b", "", WEB_ADDRESS_OK, "\"https://example.org/a%20b\""},
      // Anything that could end the argument, escape its quote or reach another program.
      {"https://example.org/\" --switch", "", WEB_ADDRESS_ERR_CHARACTER, ""},
      {"https://example.org/\\", "", WEB_ADDRESS_ERR_CHARACTER, ""},
      {"https://example.org/\r\ncalc", "", WEB_ADDRESS_ERR_CHARACTER, ""},
      {"about.htm", "C:\\Odd\"Folder", WEB_ADDRESS_ERR_CHARACTER, ""},
      {"javascript:alert(1)", "", WEB_ADDRESS_ERR_SCHEME, ""},
      {"ftp://example.org/", "", WEB_ADDRESS_ERR_SCHEME, ""},
      {"C:/Windows/system32/calc.exe", "", WEB_ADDRESS_ERR_SCHEME, ""},
      {"httpx://example.org/", "", WEB_ADDRESS_ERR_SCHEME, ""},
      {"-new-window", "", WEB_ADDRESS_ERR_EMPTY, ""},  // a page name needs an install folder
      {"", "C:\\Starvane", WEB_ADDRESS_ERR_EMPTY, ""},
  };
  for (const Case& c : cases) {
    // Not initialised, so the comparison with an empty text relies on a refusal writing the
    // terminator itself.
    char out[128];
    EXPECT_EQ(BuildBrowserArgument(c.address, c.folder, out, sizeof out), c.result) << c.address;
    EXPECT_STREQ(out, c.argument) << c.address;
  }
}

TEST(WebAddress, TooLongForTheBuffer) {
  std::string address = "https://example.org/" + std::string(100, 'p');
  // The address has 120 characters, so the result needs 123 bytes with both quotes and the
  // terminator. Size 1 cannot take even the opening quote, 10 stops inside the address, and 122
  // lacks room just for the closing quote.
  for (size_t size : {size_t(1), size_t(10), address.size() + 2}) {
    std::string out(size, '?');
    EXPECT_EQ(BuildBrowserArgument(address.c_str(), "", &out[0], size), WEB_ADDRESS_ERR_TOO_LONG);
    // A result that does not fit is cleared, not left as a shortened address.
    EXPECT_EQ(out[0], '\0');
  }
  // 120 + 3 = 123 bytes is the smallest size that succeeds.
  std::string out(address.size() + 3, '?');
  EXPECT_EQ(BuildBrowserArgument(address.c_str(), "", &out[0], out.size()), WEB_ADDRESS_OK);
  EXPECT_EQ(std::string(out.c_str()), "\"" + address + "\"");
}

}  // namespace
