// The registry's own answers built from an entry table: filter list (request base), pattern list
// (base + 1), extension table (base + 2), the choice of a plug-in by path and isSupport.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "plugin_tables.h"

namespace {

// An entry table as Attach leaves it; flags 0 marks an empty entry.
struct Entries {
  std::vector<SKorPLUGINENTRY> entries;
  void Add(const char* filter, uint16_t flags = KORPI_FLAG_IMPORT_IMAGE) {
    SKorPLUGINENTRY e;
    memset(&e, 0, sizeof e);
    snprintf(e.info.filter, sizeof e.info.filter, "%s", filter);
    e.info.flags = flags;
    entries.push_back(e);
  }
  KorPluginTable Table(uint16_t required = KORPI_FLAG_IMPORT_IMAGE) const {
    return KorPluginTable{entries.data(), static_cast<int32_t>(entries.size()), required};
  }
};

std::string FilterList(const KorPluginTable& table) {
  std::vector<unsigned char> out(KORPIC_FILTER_LIST_SIZE + 64, 0xEE);
  const size_t n = KorPIC_BuildFilterList(table, out.data());
  EXPECT_LE(n, static_cast<size_t>(KORPIC_FILTER_LIST_SIZE));
  EXPECT_EQ(0xEE, out[n]);  // nothing written beyond the answer
  return std::string(out.begin(), out.begin() + n);
}

std::string PatternList(const KorPluginTable& table) {
  std::vector<unsigned char> out(KORPIC_PATTERN_LIST_SIZE + 64, 0xEE);
  const size_t n = KorPIC_BuildPatternList(table, out.data());
  EXPECT_LE(n, static_cast<size_t>(KORPIC_PATTERN_LIST_SIZE));
  EXPECT_EQ(0xEE, out[n]);
  return std::string(out.begin(), out.begin() + n);
}

std::vector<KorExtensionItem> ExtensionTable(const KorPluginTable& table) {
  std::vector<KorExtensionItem> items(KorPIC_ExtensionTableCapacity(table) + 1);
  items.resize(KorPIC_BuildExtensionTable(table, items.data(), items.size() - 1));
  return items;
}

Entries TwoPlugins() {
  Entries e;
  e.Add("PNG image|*.png");
  e.Add("JPEG image|*.jpg|JPEG image|*.jpeg");
  return e;
}

TEST(FilterList, JoinsTheAttachedFiltersForTheOpenFileDialog) {
  const char expected[] =
      "All supported\0*.png;*.jpg;*.jpeg;\0PNG image\0*.png\0JPEG image\0"
      "*.jpg\0JPEG image\0*.jpeg\0";
  EXPECT_EQ(std::string(expected, sizeof expected - 1), FilterList(TwoPlugins().Table()));
}

TEST(FilterList, EmptyRegistryAnswersAllSupportedAndTwoNuls) {
  Entries none;
  EXPECT_EQ(std::string("All supported\0\0", 15), FilterList(none.Table()));
  Entries onlyEmpty;
  onlyEmpty.Add("PNG image|*.png", 0);  // an empty entry is not attached
  EXPECT_EQ(std::string("All supported\0\0", 15), FilterList(onlyEmpty.Table()));
}

TEST(FilterList, StopsAtTheWorkingAreaWithWholeEntries) {
  Entries e;
  std::string big = "Big|*.big|" + std::string(2400, 'd') + "|*.bg2";
  for (int i = 0; i < 12; ++i) e.Add(big.c_str());  // about 12 * 2 * 2420 bytes in all
  const std::string list = FilterList(e.Table());
  EXPECT_GT(list.size(), 10000u);
  // The list ends with a whole entry: its last field and the NUL that stood for its "|".
  EXPECT_EQ(std::string("*.bg2\0", 6), list.substr(list.size() - 6));
}

TEST(PatternList, EachPatternFollowedBySemicolon) {
  EXPECT_EQ("*.png;*.jpg;*.jpeg;", PatternList(TwoPlugins().Table()));
  Entries withEmpty;
  withEmpty.Add("");
  withEmpty.Add("PNG image|*.png");
  withEmpty.Add("");
  EXPECT_EQ(";*.png;", PatternList(withEmpty.Table()));
}

TEST(PatternList, StopsAtFourKilobytes) {
  Entries e;
  std::string many;
  for (int i = 0; i < 200; ++i) many += (i ? "|d|*.p" : "d|*.p") + std::to_string(1000 + i);
  for (int i = 0; i < 3; ++i) e.Add(many.c_str());  // 200 patterns of 7 characters: 1600 bytes
  e.Add("Small|*.sml");
  // The list is the entries that fit whole, in table order: the third and later are left out.
  const std::string list = PatternList(e.Table());
  EXPECT_EQ(3200u, list.size());
  EXPECT_EQ("*.p1199;", list.substr(list.size() - 8));
}

TEST(ExtensionTable, OneItemPerPatternWithIndexAndNulFilledText) {
  Entries e = TwoPlugins();
  e.entries.insert(e.entries.begin() + 1, e.entries[0]);
  e.entries[1].info.flags = 0;  // empty entry at index 1 keeps the indices of the others
  const std::vector<KorExtensionItem> items = ExtensionTable(e.Table());
  ASSERT_EQ(3u, items.size());
  const struct {
    int32_t index;
    const char text[8];
  } expected[] = {{0, "png"}, {2, "jpg"}, {2, "jpeg"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(expected[i].index, items[i].index);
    EXPECT_EQ(0, memcmp(expected[i].text, items[i].extension, 8)) << i;
  }
}

TEST(ExtensionTable, BoundedTextsAndItemCount) {
  Entries e;
  e.Add("");                       // one empty item
  e.Add("Long|*.abcdefghij|X|*");  // cut to 7 characters; "*" has no text
  e.Add(
      "A|*.a|B|*.b|C|*.c|D|*.d|E|*.e|F|*.f|G|*.g|H|*.h|I|*.i|J|*.j|K|*.k|L|*.l|M|*.m|N|*.n|O|*.o|P|"
      "*.p");
  const std::vector<KorExtensionItem> items = ExtensionTable(e.Table());
  ASSERT_EQ(15u, items.size());  // 5 * count
  EXPECT_EQ(0, items[0].index);
  EXPECT_EQ(0, memcmp(items[0].extension, "\0\0\0\0\0\0\0\0", 8));
  EXPECT_EQ(0, memcmp(items[1].extension, "abcdefg\0", 8));
  EXPECT_EQ(0, memcmp(items[2].extension, "\0\0\0\0\0\0\0\0", 8));
  EXPECT_EQ(2, items[14].index);
  EXPECT_STREQ("l", items[14].extension);
}

TEST(ExtensionTable, ModelRegistryNeedsBothFlags) {
  Entries e;
  e.Add("OBJ model|*.obj", KORPI_FLAG_IMPORT_IMAGE);
  e.Add("3DS model|*.3ds", KORPI_FLAGS_MODEL);
  const std::vector<KorExtensionItem> items = ExtensionTable(e.Table(KORPI_FLAGS_MODEL));
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ(1, items[0].index);
}

TEST(ChooseEntry, ComparesTheLowercasedLastThreeCharacters) {
  Entries e;
  e.Add("PNG image|*.png");
  e.Add("JPEG image|*.jpeg|Short|*.jp");
  e.Add("Second PNG|*.png|JPEG|*.jpg");
  struct Case {
    const char* path;
    bool lastWins;
    int expected;
    const char* pathAfter;
  } cases[] = {
      {"data\\SHOT.JPG", false, 2, "data\\SHOT.jpg"},
      {"a.png", false, 0, "a.png"},
      {"a.PnG", true, 2, "a.png"},
      {"photo.jpeg", false, -1, "photo.jpeg"},  // "peg" against "jpe": no match
      {"photo.JPE", false, 1, "photo.jpe"},     // first three letters of "jpeg"
      {"x.jp", false, -1, "x.jp"},              // "jp" matches nothing
      {"picture.bmp", false, -1, "picture.bmp"},
      {"PN", false, -1, "PN"},  // shorter than three: no plug-in, unchanged
      {"", false, -1, ""},
      {"png", false, 0, "png"},
  };
  for (const Case& c : cases) {
    char path[64];
    snprintf(path, sizeof path, "%s", c.path);
    EXPECT_EQ(c.expected, KorPIC_ChooseEntry(e.Table(), path, c.lastWins)) << c.path;
    EXPECT_STREQ(c.pathAfter, path);
  }
}

TEST(IsSupported, MatchesWithinTheJoinedExtensions) {
  Entries e;
  e.Add("PNG image|*.png");
  e.Add("JPEG image|*.jpg|Archive|*.tar.gz");
  struct Case {
    const char* path;
    bool expected;
  } cases[] = {
      {"shot.PNG", true},
      {"a.jpg", true},
      {"a.txt", false},
      {"a.pn", true},
      {"a.gjp", true},  // letters across two extensions count
      {"x.targz", true},
      {"x.tar.gz", true},  // "." dropped; "gz" after the last dot
      {"png", true},
      {"pngj", true},  // no dot: the whole path
      {".png", false},
      {"a.", false},             // only dot first: whole path; empty extension
      {"a.pngjpgtargz", false},  // longer than 7 characters
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, KorPIC_IsSupported(e.Table(), c.path)) << c.path;
  Entries none;
  EXPECT_FALSE(KorPIC_IsSupported(none.Table(), "a.png"));
}

}  // namespace
