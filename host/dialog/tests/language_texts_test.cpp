// The language-file reader on parsed documents, and the shipped language files.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string.h>

#include <fstream>
#include <sstream>
#include <string>

#include "language_texts.h"

namespace {

// The parse check is non-fatal, so the read still runs after a bad parse and its result reaches
// the caller. The document ends with this call while the tests look at texts afterwards, so texts
// must hold its own copies.
LanguageReadResult ReadFrom(const char* xml, LanguageTexts& texts) {
  tinyxml2::XMLDocument doc;
  EXPECT_EQ(doc.Parse(xml), tinyxml2::XML_SUCCESS) << xml;
  return ReadLanguageTexts(doc, texts);
}

TEST(LanguageTexts, ItemRules) {
  std::string longValue(200, 'x');
  // The letters cycle, so a copy that starts or stops at the wrong place gives another string.
  // Index 126, the last one kept, is 126 % 26 = 22, the letter 'w'.
  for (int i = 0; i < 200; ++i) longValue[i] = static_cast<char>('a' + i % 26);
  std::string xml =
      "<Language>"
      "<Item id=\"caption\" value=\"small letters\"/>"  // ids are case-sensitive
      "<Item id=\"BUTTON_APPLY\" value=\"first\"/>"
      "<Other id=\"BUTTON_CANCEL\" value=\"not an item\"/>"     // other elements are skipped
      "<Item id=\"BUTTON_APPLY\" value=\"Save &amp; close\"/>"  // the later Item wins
      "<Item id=\"CHECK_MUSIC\" value=\"" +
      longValue +
      "\"/>"
      "<Item id=\"RADIO_WIDE\"/>"  // no value: empty text
      "<Item value=\"no id\"/>"
      "<Item id=\"NOT_AN_ID\" value=\"ignored\"/>"
      "<Item id=\"HIGH\" value=\"Hi\"/>"
      "<Lang/>"
      "</Language>";
  LanguageTexts texts;
  // A leftover text tells an item without a value, which must clear its slot, from one that the
  // reader passes over.
  strcpy(texts.text[LANG_RADIO_WIDE], "before");
  ASSERT_EQ(ReadFrom(xml.c_str(), texts), LANG_OK);
  EXPECT_STREQ(texts.text[LANG_CAPTION], "");
  EXPECT_STREQ(texts.text[LANG_BUTTON_APPLY], "Save & close");
  EXPECT_STREQ(texts.text[LANG_BUTTON_CANCEL], "");
  EXPECT_EQ(std::string(texts.text[LANG_CHECK_MUSIC]), longValue.substr(0, 127));
  EXPECT_STREQ(texts.text[LANG_RADIO_WIDE], "");
  EXPECT_STREQ(texts.text[LANG_HIGH], "Hi");
  EXPECT_STREQ(texts.text[LANG_LOW], "");
}

TEST(LanguageTexts, ValueOfExactly127And128Characters) {
  for (size_t length : {127u, 128u}) {
    std::string value(length, 'v');
    // The marked last letter shows where the cut falls: at length 127 the 'e' is index 126 and
    // stays, at 128 it is index 127 and is dropped, leaving 127 times 'v'.
    value.back() = 'e';
    std::string xml = "<Language><Item id=\"LOW\" value=\"" + value + "\"/><Lang/></Language>";
    LanguageTexts texts;
    ASSERT_EQ(ReadFrom(xml.c_str(), texts), LANG_OK);
    EXPECT_EQ(std::string(texts.text[LANG_LOW]), value.substr(0, 127)) << length;
  }
}

// The cut counts characters: 127 of them whatever their UTF-8 length, never half of one.
TEST(LanguageTexts, CutCountsUtf8Characters) {
  struct Case {
    const char* character;  // repeated 130 times
    size_t bytes;           // its UTF-8 length
  } cases[] = {
      {"a", 1}, {"\xC3\xA9", 2}, {"\xD0\x96", 2}, {"\xE2\x82\xAC", 3}, {"\xF0\x9F\x8C\x8C", 4}};
  for (const Case& c : cases) {
    std::string value;
    // Three characters over the limit, so each case is cut. The three-byte character gives 390
    // bytes and keeps 127 * 3 = 381; the four-byte one keeps 508, so a slot needs room for at
    // least that and the terminator.
    for (int i = 0; i < 130; ++i) value += c.character;
    std::string xml = "<Language><Item id=\"LOW\" value=\"" + value + "\"/><Lang/></Language>";
    LanguageTexts texts;
    ASSERT_EQ(ReadFrom(xml.c_str(), texts), LANG_OK);
    EXPECT_EQ(std::string(texts.text[LANG_LOW]), value.substr(0, 127 * c.bytes)) << c.character;
  }
  // Stray continuation bytes beyond three do not make one endless character.
  std::string odd = "x" + std::string(8, '\x80');
  std::string xml = "<Language><Item id=\"LOW\" value=\"" + odd + "\"/><Lang/></Language>";
  LanguageTexts texts;
  ASSERT_EQ(ReadFrom(xml.c_str(), texts), LANG_OK);
  EXPECT_EQ(std::string(texts.text[LANG_LOW]), odd);
}

// A head yields a code page number or a marker. NONE means that no finished declaration at the
// start names an encoding, so the same words inside an attribute value do not count. UNKNOWN means
// that the declaration ends but its encoding is badly quoted or not a known name.
TEST(LanguageTexts, DeclaredEncoding) {
  struct Case {
    const char* head;
    int codePage;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><Language/>", 1251},
      {"<?xml version='1.0' encoding='Windows-1252'?>", 1252},
      {"<?xml version=\"1.0\" encoding = \"UTF-8\" ?>", LANG_ENCODING_UTF8},
      {"\xEF\xBB\xBF<Language/>", LANG_ENCODING_UTF8},
      {"<?xml version=\"1.0\" encoding=\"iso-8859-5\"?>", 28595},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 28591},
      {"<?xml version=\"1.0\" encoding=\"KOI8-R\"?>", 20866},
      {"<?xml version=\"1.0\" encoding=\"cp866\"?>", 866},
      {"<?xml version=\"1.0\"?><Language/>", LANG_ENCODING_NONE},
      {"<Language/>", LANG_ENCODING_NONE},
      {"", LANG_ENCODING_NONE},
      {"<Language><Item value=\"encoding='windows-1251'\"/></Language>", LANG_ENCODING_NONE},
      {"<?xml version=\"1.0\" encoding=\"klingon\"?>", LANG_ENCODING_UNKNOWN},
      {"<?xml version=\"1.0\" encoding=\"windows-\"?>", LANG_ENCODING_UNKNOWN},
      {"<?xml version=\"1.0\" encoding=\"windows-12x1\"?>", LANG_ENCODING_UNKNOWN},
      {"<?xml version=\"1.0\" encoding=\"windows-999999999\"?>", LANG_ENCODING_UNKNOWN},
      {"<?xml version=\"1.0\" encoding=\"windows-1251", LANG_ENCODING_NONE},  // never closed
      {"<?xml version=\"1.0\" encoding=\"windows-1251>", LANG_ENCODING_UNKNOWN},
      {"<?xml version=\"1.0\" encoding=windows-1251?>", LANG_ENCODING_UNKNOWN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeclaredEncoding(c.head, strlen(c.head)), c.codePage) << c.head;
  }
  // Only the bytes given are looked at.
  const char head[] = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
  // The first 20 bytes end just before the word encoding, so the answer must be NONE although the
  // array goes on.
  EXPECT_EQ(DeclaredEncoding(head, 20), LANG_ENCODING_NONE);
  EXPECT_EQ(DeclaredEncoding(nullptr, 0), LANG_ENCODING_NONE);
}

// The root must be Language, and Item and Lang count only as its direct children, in either order.
// An item spelled in small letters is not an Item.
TEST(LanguageTexts, StructureFailures) {
  struct Case {
    const char* xml;
    LanguageReadResult result;
    const char* low;  // what the LOW buffer holds afterwards
  } cases[] = {
      {"<Root><Language><Item id=\"LOW\" value=\"L\"/><Lang/></Language></Root>",
       LANG_ERR_NO_LANGUAGE, ""},
      {"<Language><Lang/></Language>", LANG_ERR_NO_ITEM, ""},
      {"<Language><item id=\"LOW\" value=\"L\"/><Lang/></Language>", LANG_ERR_NO_ITEM, ""},
      // Without "Lang" the texts are read all the same (the quality lists still use them).
      {"<Language><Item id=\"LOW\" value=\"L\"/></Language>", LANG_ERR_NO_LANG, "L"},
      {"<Language><Item id=\"LOW\" value=\"L\"/><Item><Lang/></Item></Language>", LANG_ERR_NO_LANG,
       "L"},
      {"<Language><Lang/><Item id=\"LOW\" value=\"L\"/></Language>", LANG_OK, "L"},
  };
  for (const Case& c : cases) {
    LanguageTexts texts;
    EXPECT_EQ(ReadFrom(c.xml, texts), c.result) << c.xml;
    EXPECT_STREQ(texts.text[LANG_LOW], c.low) << c.xml;
  }
}

TEST(LanguageTexts, MissingAndMalformedFiles) {
  LanguageTexts texts;
  EXPECT_EQ(LoadLanguageFile(SV_SOURCE_DIR "/host/dialog/tests/lang/does_not_exist.xml", texts),
            LANG_ERR_FILE);
  EXPECT_EQ(LoadLanguageFile(SV_SOURCE_DIR "/host/dialog/tests/lang/malformed.xml", texts),
            LANG_ERR_FILE);
  EXPECT_STREQ(texts.text[LANG_CAPTION], "");
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error; the caller's search for the encoding then fails.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// True when the text has bytes above ASCII and all of them form valid UTF-8 sequences: a sign
// that a file meant for an ANSI code page was saved as UTF-8 (ANSI letters almost never do).
bool LooksLikeUtf8(const std::string& text) {
  bool multiByte = false;
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length. 0 marks bytes that cannot start a sequence: 0x80 to 0xC1 and
    // those above 0xF4.
    size_t length = lead < 0x80                      ? 1
                    : (lead >= 0xC2 && lead <= 0xDF) ? 2
                    : (lead >= 0xE0 && lead <= 0xEF) ? 3
                    : (lead >= 0xF0 && lead <= 0xF4) ? 4
                                                     : 0;
    // Checking the length against the end first keeps text[i + k] below inside the string; a
    // sequence cut off by the end counts as not UTF-8.
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      // Continuation bytes have the form 10xxxxxx. In windows-1252 an accented e before a t is E9
      // 74: E9 asks for continuation bytes, but 0x74 & 0xC0 is 0x40, so the text is not UTF-8.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    // Plain ASCII is valid UTF-8 too but proves nothing, so one longer sequence is needed for a
    // true result.
    multiByte = multiByte || length > 1;
    i += length;
  }
  return multiByte;
}

// Every shipped file supplies every text, fits the buffers, is in the code page it declares.
TEST(LanguageTexts, ShippedFiles) {
  struct Shipped {
    const char* file;
    const char* encoding;
    bool needsHighBytes;  // the language's letters lie outside ASCII
  } files[] = {
      {"lang.xml", "windows-1252", false},   {"lang_de.xml", "windows-1252", true},
      {"lang_fr.xml", "windows-1252", true}, {"lang_es.xml", "windows-1252", true},
      {"lang_ru.xml", "windows-1251", true},
  };
  for (const Shipped& f : files) {
    std::string path = std::string(SV_SOURCE_DIR "/assets/lang/") + f.file;
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << path;
    LanguageTexts texts;
    // Fatal, because the item walk below dereferences the Language element, which a result of
    // LANG_OK vouches for. A failure here ends the test, so later files are not looked at.
    ASSERT_EQ(ReadLanguageTexts(doc, texts), LANG_OK) << path;
    std::string all;
    for (int i = 0; i < LANG_TEXT_COUNT; ++i) {
      EXPECT_NE(texts.text[i][0], '\0') << f.file << " lacks " << kLanguageTextTable[i].id;
      all += texts.text[i];
    }
    // No text may reach the cut: a translator's text must arrive whole.
    for (auto* item = doc.FirstChildElement("Language")->FirstChildElement("Item"); item;
         item = item->NextSiblingElement("Item")) {
      // Measured in the document, since a buffer cannot show whether its text was cut at 127 or
      // had just that length. In these single-byte code pages strlen counts characters.
      EXPECT_LT(strlen(item->Attribute("value")), 128u) << f.file << " " << item->Attribute("id");
    }
    std::string bytes = ReadBytes(path);
    EXPECT_NE(bytes.find(std::string("encoding=\"") + f.encoding + "\""), std::string::npos)
        << f.file;
    EXPECT_FALSE(LooksLikeUtf8(bytes)) << f.file << " looks like UTF-8";
    bool high = false;
    // Looks at the texts only, so a high byte in an XML comment does not count. The check works
    // both ways: the texts of lang.xml must have no such byte, the others at least one.
    for (char c : all) high = high || static_cast<unsigned char>(c) >= 0x80;
    EXPECT_EQ(high, f.needsHighBytes) << f.file;
  }
}

}  // namespace
