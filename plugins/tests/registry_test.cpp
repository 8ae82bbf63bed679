// The three registries against the real loader: test plug-ins of importers/test_plugins are
// attached, refused, searched for and driven through KorPlugInC (the DLL on Windows, the shared
// object elsewhere).
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KorPlugInC.h"
#include "registry_test_platform.h"
#include "sv_test_paths.h"

namespace {

// Paths to the build's test libraries go through here, so the text handed to Attach is also the
// text later compared with entry.path.
std::string WinPath(const std::string& path) { return svtest::BuildPath(path); }

// The number in names such as png_1, jpg_3 or export_7 is the id the plug-in leaves in the record,
// which Take reads back.
std::string TestPlugin(const char* file) {
  return WinPath(std::string(SV_TEST_BIN_DIR) + "/plugins/" + file);
}

// Kept apart from the plugins folder, so a search meets only the libraries placed here for it.
std::string SearchFolder() { return WinPath(std::string(SV_TEST_BIN_DIR) + "/search"); }

// A fresh empty folder of this test process.
std::string EmptyFolder(const char* name) { return svtest::NewRunFolder(name); }

std::string Join(const std::string& folder, const std::string& name) {
  return folder + pictest::kSeparator + name;
}

// A null data pointer before the call lets a test see whether a plug-in ran and left something in
// the record.
SKorIMAGE EmptyImage() {
  SKorIMAGE image;
  memset(&image, 0, sizeof image);
  return image;
}

// What a test plug-in loaded: its number and the path it was handed (the image is the path).
struct Loaded {
  int id;
  std::string path;
};
// Empties the record after a plug-in has run: copies out id and path, releases the buffer and
// clears the pointer, so the same record can serve the next call. It needs a non-null data
// pointer, because the string is built from it.
Loaded Take(SKorIMAGE& image) {
  // The path's length is the image's width, so no closing NUL is relied on. The copy has to come
  // before the delete.
  Loaded loaded{image.palette[0], std::string(reinterpret_cast<char*>(image.data), image.width)};
  ::operator delete(image.data);
  image.data = nullptr;
  return loaded;
}

TEST(Attach, RefusesWhatDoesNotFitAndUnloadsIt) {
  const struct {
    const char* file;
    uint32_t expected;
  } cases[] = {
      {"no_init.dii", KORPIC_ERR_NO_INITPLUGIN}, {"init_false.dii", KORPIC_ERR_INIT_REFUSED},
      {"version_32231.dii", KORPIC_ERR_VERSION}, {"flags_2.dii", KORPIC_ERR_FLAGS},
      {"no_execute.dii", KORPIC_ERR_NO_EXECUTE}, {"no_getinfo.dii", KORPIC_ERR_NO_GETINFO},
      {"missing.dii", KORPIC_ERR_LOAD_LIBRARY},
  };
  for (const auto& c : cases) {
    // A new registry for each file, so that count 0 and a null table show that this refusal added
    // nothing.
    CKorPIC_IPI registry;
    const std::string path = TestPlugin(c.file);
    EXPECT_EQ(c.expected, registry.Attach(path.c_str())) << c.file;
    EXPECT_EQ(0, registry.count) << c.file;
    EXPECT_EQ(nullptr, registry.entries) << c.file;
    // A library may have been loaded before it was refused, for example to look for its exports;
    // each such path has to unload it again.
    EXPECT_FALSE(pictest::IsLoaded(path)) << c.file << " stayed loaded";
  }
}

TEST(Attach, RefusesFilesThatAreNoLibraryAndPathsBeyond259Characters) {
  const std::string junk = Join(EmptyFolder("pic_junk"), "junk.dii");
  FILE* file = fopen(junk.c_str(), "wb");
  ASSERT_NE(nullptr, file);
  fputs("not a library", file);
  // Closing writes the buffered text out, so Attach meets a real file with wrong contents and not
  // an empty one.
  fclose(file);
  CKorPIC_IPI registry;
  EXPECT_EQ(KORPIC_ERR_LOAD_LIBRARY, registry.Attach(junk.c_str()));
  // 260 characters do not fit the entry's path: refused rather than cut to another name.
  std::string longPath = TestPlugin("png_1.dii");
  // Repeated separators before the file name still name the same file, so only the length can be
  // the reason for refusal. A path of 60 characters, for instance, gets 200 more. The starting
  // path must not exceed 260, or the subtraction would wrap.
  longPath.insert(longPath.rfind(pictest::kSeparator),
                  std::string(260 - longPath.size(), pictest::kSeparator));
  ASSERT_EQ(260u, longPath.size());
  EXPECT_EQ(KORPIC_ERR_LOAD_LIBRARY, registry.Attach(longPath.c_str()));
  EXPECT_EQ(0, registry.count);
}

TEST(Attach, AcceptsVersion32230AndKeepsTheEntry) {
  // The literal pins the constant: changing the version makes this test fail along with the
  // plug-ins built for it.
  EXPECT_EQ(32230, KorPIC_GetVersion);
  CKorPIC_IPI registry;
  const std::string path = TestPlugin("version_32230.dii");
  ASSERT_EQ(KORPIC_OK, registry.Attach(path.c_str()));
  ASSERT_EQ(1, registry.count);
  const SKorPLUGINENTRY& entry = registry.entries[0];
  EXPECT_EQ(path, entry.path);
  EXPECT_EQ(32230, entry.info.version);
  EXPECT_EQ(KORPI_FLAG_IMPORT_IMAGE, entry.info.flags);
  EXPECT_STREQ("PNG image|*.png", entry.info.filter);
  EXPECT_STREQ("Test plug-in PNG image|*.png", entry.info.name);
  ASSERT_TRUE(pictest::IsLoaded(path));  // stays loaded
  // The entry keeps the addresses exported by the loaded library itself, so they are valid only
  // while it stays loaded; that is why the check above is an ASSERT.
  EXPECT_EQ(reinterpret_cast<void*>(entry.InitPlugin), pictest::LoadedExport(path, "InitPlugin"));
  EXPECT_EQ(reinterpret_cast<void*>(entry.Execute), pictest::LoadedExport(path, "Execute"));
  EXPECT_EQ(reinterpret_cast<void*>(entry.GetInfo), pictest::LoadedExport(path, "GetInfo"));
}

TEST(Attach, TheSameLibraryTwiceGivesTwoEntries) {
  CKorPIC_IPI registry;
  const std::string path = TestPlugin("png_1.dii");
  ASSERT_EQ(KORPIC_OK, registry.Attach(path.c_str()));
  // Attach does not look for duplicates. Both entries refer to one loaded library, hence the equal
  // Execute addresses.
  ASSERT_EQ(KORPIC_OK, registry.Attach(path.c_str()));
  ASSERT_EQ(2, registry.count);
  EXPECT_EQ(registry.entries[0].Execute, registry.entries[1].Execute);
}

TEST(Attach, CutsTextsThatFillTheirFields) {
  CKorPIC_IPI registry;
  ASSERT_EQ(KORPIC_OK, registry.Attach(TestPlugin("unterminated.dii").c_str()));
  // The plug-in's text has no NUL within the field, so one must be stored in the last place: 127
  // characters plus NUL, and 2559 plus NUL. Otherwise strlen would run on into whatever follows.
  EXPECT_EQ(127u, strlen(registry.entries[0].info.name));
  EXPECT_EQ(2559u, strlen(registry.entries[0].info.filter));
  // Zeroed because the pattern list brings no closing NUL of its own, while EXPECT_STREQ needs
  // one.
  unsigned char patterns[KORPIC_PATTERN_LIST_SIZE] = {};
  EXPECT_EQ(KORPIC_OK, registry.GetInfo(-1, 257, patterns));
  EXPECT_STREQ("*.lng;", reinterpret_cast<char*>(patterns));
}

TEST(Attach, EachRegistryWantsItsOwnFlags) {
  CKorPIC_IMI models;
  EXPECT_EQ(KORPIC_ERR_FLAGS, models.Attach(TestPlugin("model_flags_1.dmi").c_str()));
  EXPECT_EQ(KORPIC_OK, models.Attach(TestPlugin("model_5.dmi").c_str()));
  EXPECT_EQ(1, models.count);
  CKorPIC_IPE exporters;
  // The flags decide, not the path: Attach is given a file with another kind's extension and
  // refuses it for its flags.
  EXPECT_EQ(KORPIC_ERR_FLAGS, exporters.Attach(TestPlugin("png_1.dii").c_str()));
  EXPECT_EQ(KORPIC_OK, exporters.Attach(TestPlugin("export_7.die").c_str()));
  CKorPIC_IPI images;
  EXPECT_EQ(KORPIC_ERR_FLAGS, images.Attach(TestPlugin("export_7.die").c_str()));
}

TEST(Allocate, EmptiesTheEntriesAndAttachRefillsFromTheFront) {
  CKorPIC_IPI registry;
  // A negative number is refused, and the registry can still be used afterwards.
  EXPECT_EQ(KORPIC_ERR_FAILED, registry.Allocate(-1));
  ASSERT_EQ(KORPIC_OK, registry.Attach(TestPlugin("png_1.dii").c_str()));
  ASSERT_EQ(KORPIC_OK, registry.Attach(TestPlugin("png_2.dii").c_str()));
  // Asks for fewer entries than the count of 2. Both plug-ins are dropped from the table, yet
  // count is not lowered, so code that walks the table up to count still reads two entries and the
  // table must be that large.
  ASSERT_EQ(KORPIC_OK, registry.Allocate(1));
  ASSERT_EQ(2, registry.count);  // the count stays, and the table keeps room for it
  EXPECT_GE(pictest::AllocatedSize(registry.entries), 2 * sizeof(SKorPLUGINENTRY));
  EXPECT_EQ(0, registry.entries[1].info.flags);
  char path[] = "a.png";
  SKorIMAGE image = EmptyImage();
  // Emptied entries have flags 0 and are passed over, so no plug-in is left for "png".
  EXPECT_EQ(KORPIC_ERR_UNSUPPORTED, registry.LoadFromFile(path, &image));
  ASSERT_EQ(KORPIC_OK, registry.Attach(TestPlugin("jpg_3.dii").c_str()));
  // The new plug-in went into the first empty entry, index 0, and count still rose from 2 to 3.
  // After Allocate, count is therefore no measure of how many plug-ins are attached; the flags of
  // each entry tell.
  EXPECT_EQ(3, registry.count);
  EXPECT_EQ(TestPlugin("jpg_3.dii"), registry.entries[0].path);
  EXPECT_EQ(0, registry.entries[1].info.flags);
  EXPECT_EQ(0, registry.entries[2].info.flags);
}

TEST(SearchAndAttach, EmptyOrMissingFolderFindsNothing) {
  CKorPIC_IPI registry;
  EXPECT_EQ(KORPIC_ERR_NOT_FOUND, registry.SearchAndAttach(EmptyFolder("pic_empty").c_str()));
  // The parent exists and the folder in it does not; the answer is the same as for an empty
  // folder.
  EXPECT_EQ(KORPIC_ERR_NOT_FOUND,
            registry.SearchAndAttach(Join(EmptyFolder("pic_parent"), "missing").c_str()));
  EXPECT_EQ(0, registry.count);
  char path[] = "data\\shot.jpg";
  SKorIMAGE image = EmptyImage();
  EXPECT_EQ(KORPIC_ERR_UNSUPPORTED, registry.LoadFromFile(path, &image));
  // A folder whose pattern would not fit 260 characters finds nothing either.
  EXPECT_EQ(KORPIC_ERR_NOT_FOUND, registry.SearchAndAttach(std::string(300, 'a').c_str()));
}

TEST(SearchAndAttach, AttachesTheValidLibrariesInDirectoryOrder) {
  const std::string folder = SearchFolder();
  std::vector<std::string> expected;
  // The expected order comes from the directory itself, since it need not be alphabetical. A
  // library that refuses is skipped and does not end the search or spoil its result.
  for (const std::string& name : pictest::SearchOrder(folder, "dii"))
    if (name != "gamma.dii") expected.push_back(Join(folder, name));  // gamma refuses
  ASSERT_EQ(2u, expected.size());

  CKorPIC_IPI registry;
  ASSERT_EQ(KORPIC_OK, registry.SearchAndAttach(folder.c_str()));
  ASSERT_EQ(2, registry.count);
  EXPECT_EQ(expected[0], registry.entries[0].path);
  EXPECT_EQ(expected[1], registry.entries[1].path);

  // An empty folder name searches the current directory and keeps the bare file names.
  const std::filesystem::path previous = std::filesystem::current_path();
  // The current directory belongs to the whole process, so it has to be put back for the tests
  // that follow.
  std::filesystem::current_path(folder);
  CKorPIC_IPI here;
  // The result is only stored here and checked after the directory is restored: a failing ASSERT
  // returns at once and would leave the process in the search folder.
  const uint32_t result = here.SearchAndAttach("");
  std::filesystem::current_path(previous);
  ASSERT_EQ(KORPIC_OK, result);
  ASSERT_EQ(2, here.count);
  // Drops the folder and the one separator after it, leaving the bare file name.
  EXPECT_EQ(expected[0].substr(folder.size() + 1), here.entries[0].path);
  // No image exporter or model importer in that folder.
  CKorPIC_IMI models;
  EXPECT_EQ(KORPIC_ERR_NOT_FOUND, models.SearchAndAttach(folder.c_str()));
}

TEST(SearchAndAttach, FindsTheExtensionInAnyCaseAndNothingElse) {
  const std::string folder = EmptyFolder("pic_cases");
  // One valid library under four names, so only the name can decide: two differ in case,
  // "other.dll" has another extension and "dii" has no dot.
  for (const char* name : {"Upper.DII", "lower.dii", "other.dll", "dii"})
    std::filesystem::copy_file(TestPlugin("png_1.dii"), Join(folder, name));
  std::vector<std::string> expected;
  for (const std::string& name : pictest::SearchOrder(folder, "dii"))
    expected.push_back(Join(folder, name));
  // Guards the two indexed reads below and confirms that the helper itself skips the other two
  // names.
  ASSERT_EQ(2u, expected.size());

  CKorPIC_IPI registry;
  ASSERT_EQ(KORPIC_OK, registry.SearchAndAttach(folder.c_str()));
  ASSERT_EQ(2, registry.count);
  EXPECT_EQ(expected[0], registry.entries[0].path);
  EXPECT_EQ(expected[1], registry.entries[1].path);
}

TEST(LoadFromFile, LowercasesTheExtensionInTheCallersBufferAndPassesItOn) {
  CKorPIC_IPI registry;
  ASSERT_EQ(KORPIC_OK, registry.Attach(TestPlugin("png_1.dii").c_str()));
  ASSERT_EQ(KORPIC_OK, registry.Attach(TestPlugin("jpg_3.dii").c_str()));
  // A writable array is needed, as the call changes the last three characters in place.
  char path[] = "DATA\\SHOT.JPG";
  SKorIMAGE image = EmptyImage();
  ASSERT_EQ(KORPIC_OK, registry.LoadFromFile(path, &image));
  EXPECT_STREQ("DATA\\SHOT.jpg", path);
  const Loaded loaded = Take(image);
  // The id 3 belongs to jpg_3, the second entry, so the choice went by extension and not by
  // position.
  EXPECT_EQ(3, loaded.id);
  // The plug-in gets the changed path where that names the same file, else the one it was given.
  EXPECT_EQ(pictest::kNamesKeepCase ? "DATA\\SHOT.JPG" : "DATA\\SHOT.jpg", loaded.path);

  const struct {
    const char* path;
    uint32_t expected;
  } refused[] = {{"picture.bmp", KORPIC_ERR_UNSUPPORTED},
                 {"photo.jpeg", KORPIC_ERR_UNSUPPORTED},  // "peg" is no declared extension
                 {"pn", KORPIC_ERR_UNSUPPORTED}};
  for (const auto& c : refused) {
    // Each case gets a writable copy, because LoadFromFile may lowercase it and the table holds
    // literals.
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%s", c.path);
    EXPECT_EQ(c.expected, registry.LoadFromFile(buffer, &image)) << c.path;
    // Take cleared the pointer earlier, so null here means that no plug-in was run for the refused
    // path.
    EXPECT_EQ(nullptr, image.data);
  }
}

TEST(LoadFromFile, ImageImportFirstWinsModelImportLastWins) {
  CKorPIC_IPI images;
  ASSERT_EQ(KORPIC_OK, images.Attach(TestPlugin("png_1.dii").c_str()));
  ASSERT_EQ(KORPIC_OK, images.Attach(TestPlugin("png_2.dii").c_str()));
  char path[] = "x.png";
  SKorIMAGE image = EmptyImage();
  ASSERT_EQ(KORPIC_OK, images.LoadFromFile(path, &image));
  // Both importers declare "png"; the first one attached, id 1, is used.
  EXPECT_EQ(1, Take(image).id);
  // Given an index, the call goes to that entry directly, so png_2 can be reached although the
  // choice by path would pass it over.
  ASSERT_EQ(KORPIC_OK, images.LoadFromFile(1, path, &image));  // by index
  EXPECT_EQ(2, Take(image).id);

  CKorPIC_IMI models;
  ASSERT_EQ(KORPIC_OK, models.Attach(TestPlugin("model_5.dmi").c_str()));
  ASSERT_EQ(KORPIC_OK, models.Attach(TestPlugin("model_6.dmi").c_str()));
  SKorMODEL model;
  // The fill stands for an uninitialised record: the counts and pointers checked below must have
  // been set during the call, as leftover 0xCD bytes would not give a vertexCount of 1.
  memset(&model, 0xCD, sizeof model);
  ASSERT_EQ(KORPIC_OK, models.LoadFromFile(path, &model));
  ASSERT_EQ(1u, model.vertexCount);
  // The test model's first coordinate is the plug-in's number; 6 is the one attached last.
  EXPECT_EQ(6.0f, model.vertices[0]);
  ::operator delete(model.vertices);
  // Case does not matter here either, and the path is a literal because isSupport takes it as
  // const.
  EXPECT_TRUE(models.isSupport("ship.PNG"));
  EXPECT_FALSE(models.isSupport("ship.obj"));
}

TEST(LoadFromFile, FailingPluginGivesExecuteError) {
  CKorPIC_IPI registry;
  ASSERT_EQ(KORPIC_OK, registry.Attach(TestPlugin("fail_4.dii").c_str()));
  char path[] = "x.FAI";
  SKorIMAGE image = EmptyImage();
  EXPECT_EQ(KORPIC_ERR_EXECUTE, registry.LoadFromFile(path, &image));
  ::operator delete(image.data);  // what the plug-in left is the caller's
  // Cleared after the release so that the record does not keep a pointer to freed memory when it
  // is passed to the next call.
  image.data = nullptr;
  EXPECT_EQ(KORPIC_ERR_EXECUTE, registry.LoadFromFile(0, path, &image));
  ::operator delete(image.data);
  // An index without a plug-in is a failure of the call, not a crash.
  EXPECT_EQ(KORPIC_ERR_EXECUTE, registry.LoadFromFile(1, path, &image));
  // Index 1 equals count and -1 lies below the table, so both ends of the range are covered.
  EXPECT_EQ(KORPIC_ERR_EXECUTE, registry.LoadFromFile(-1, path, &image));
}

TEST(LoadFromFile, APluginsExceptionIsAFailedExecution) {
  CKorPIC_IPI registry;
  ASSERT_EQ(KORPIC_OK, registry.Attach(TestPlugin("record_throws.dii").c_str()));
  char path[] = "x.rth";
  SKorIMAGE image = EmptyImage();
  // The exception must be stopped inside the call and turned into an error code; if it came
  // through, the test would fail here.
  EXPECT_EQ(KORPIC_ERR_EXECUTE, registry.LoadFromFile(path, &image));
  EXPECT_EQ(nullptr, image.data);
}

TEST(SaveToFile, LastExporterWinsAndByIndexFailureIsOne) {
  CKorPIC_IPE exporters;
  ASSERT_EQ(KORPIC_OK, exporters.Attach(TestPlugin("export_7.die").c_str()));
  ASSERT_EQ(KORPIC_OK, exporters.Attach(TestPlugin("export_8.die").c_str()));  // fails
  // The test exporters "load" like importers: what each call put in the record is released.
  SKorIMAGE image = EmptyImage();
  char path[] = "out.PNG";
  // Both exporters declare "png" and the last one is chosen. It fails, and the call does not fall
  // back to export_7, which would have succeeded.
  EXPECT_EQ(KORPIC_ERR_EXECUTE, exporters.SaveToFile(path, &image));
  EXPECT_STREQ("out.png", path);
  // The id shows that export_8 did run although the call reported an error, and taking it releases
  // the buffer it left.
  EXPECT_EQ(8, Take(image).id);
  // The same failure has another code by index than by path: KORPIC_ERR_FAILED here,
  // KORPIC_ERR_EXECUTE above.
  EXPECT_EQ(KORPIC_ERR_FAILED, exporters.SaveToFile(1, path, &image));
  EXPECT_EQ(8, Take(image).id);
  EXPECT_EQ(KORPIC_OK, exporters.SaveToFile(0, path, &image));
  EXPECT_EQ(7, Take(image).id);
  char other[] = "out.bmp";
  EXPECT_EQ(KORPIC_ERR_UNSUPPORTED, exporters.SaveToFile(other, &image));
  EXPECT_EQ(nullptr, image.data);
}

// Sets up a registry with the png plug-in at index 0 and the jpg one at index 1, and an answer
// buffer filled with 0xEE so that the first byte beyond an answer can be checked.
class TwoImporters : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(KORPIC_OK, registry.Attach(TestPlugin("png_1.dii").c_str()));
    ASSERT_EQ(KORPIC_OK, registry.Attach(TestPlugin("jpg_3.dii").c_str()));
    memset(data, 0xEE, sizeof data);
  }
  // Built with an explicit length, because the filter list contains NULs that would end a C string
  // early.
  std::string Answer(size_t n) const { return std::string(reinterpret_cast<const char*>(data), n); }
  CKorPIC_IPI registry;
  // The 16 spare bytes leave room to look behind even the longest filter list.
  unsigned char data[KORPIC_FILTER_LIST_SIZE + 16];
};

TEST_F(TwoImporters, FilterListRequest256ByteForByte) {
  // Index -1 addresses the registry itself; 256 is the first request it answers for image import.
  ASSERT_EQ(KORPIC_OK, registry.GetInfo(-1, 256, data));
  // The literal ends with its own extra NUL, which sizeof counts. The answer is thus sizeof - 1
  // bytes, and with the untouched 0xEE after it exactly sizeof bytes are compared.
  const char expected[] =
      "All supported\0*.png;*.jpg;*.jpeg;\0PNG image\0*.png\0JPEG image\0"
      "*.jpg\0JPEG image\0*.jpeg\0";
  // The answer, and after it the buffer as it was.
  EXPECT_EQ(std::string(expected, sizeof expected - 1) + '\xEE', Answer(sizeof expected));
}

TEST_F(TwoImporters, PatternListRequest257) {
  ASSERT_EQ(KORPIC_OK, registry.GetInfo(-1, 257, data));
  // The three patterns take 6 + 6 + 7 = 19 bytes, and the twentieth is still the fill, so no NUL
  // closes the list.
  EXPECT_EQ("*.png;*.jpg;*.jpeg;\xEE", Answer(20));
}

TEST_F(TwoImporters, ExtensionTableRequest258) {
  ASSERT_EQ(KORPIC_OK, registry.GetInfo(-1, 258, data));
  // Three items of 12 bytes, each a little-endian 32-bit index and 8 bytes of text filled up with
  // NULs, then one byte of fill: 3 * 12 + 1 = 37. The jpg plug-in has two items, both with index
  // 1.
  const unsigned char expected[37] = {0, 0, 0,   0,   'p', 'n', 'g', 0, 0, 0, 0,   0, 1,
                                      0, 0, 0,   'j', 'p', 'g', 0,   0, 0, 0, 0,   1, 0,
                                      0, 0, 'j', 'p', 'e', 'g', 0,   0, 0, 0, 0xEE};
  EXPECT_EQ(0, memcmp(expected, data, sizeof expected));
}

TEST_F(TwoImporters, RequestsOutsideTheRegistrysAnswers) {
  // Requests below 256 are meant for a plug-in, so the index must name an entry; 5 is past the end
  // and -1 is before the start.
  EXPECT_EQ(KORPIC_ERR_INDEX, registry.GetInfo(5, 3, data));
  EXPECT_EQ(KORPIC_ERR_INDEX, registry.GetInfo(-1, 0, data));
  // A valid index does not help from 256 on: these requests are answered for index -1 only and are
  // not passed to the plug-in.
  EXPECT_EQ(KORPIC_ERR_NOT_ANSWERED, registry.GetInfo(0, 256, data));
  EXPECT_EQ(0xEE, data[0]);  // nothing forwarded, nothing written
  // The registry's answers are 256, 257 and 258; the next number is already unknown.
  EXPECT_EQ(KORPIC_ERR_NOT_ANSWERED, registry.GetInfo(-1, 259, data));
  EXPECT_EQ(0xEE, data[0]);
  // Below the base the request goes to the plug-in; the registry itself answers nothing.
  EXPECT_EQ(KORPIC_ERR_NOT_ANSWERED, registry.GetInfo(1, 0, data));
  int32_t id = 0;
  // The plug-in has written its number although the call returned KORPIC_ERR_NOT_ANSWERED. For a
  // forwarded request that code does not mean the buffer is unchanged.
  memcpy(&id, data, sizeof id);
  EXPECT_EQ(3, id);
}

TEST_F(TwoImporters, IsSupportMatchesWithinTheJoinedExtensions) {
  EXPECT_TRUE(registry.isSupport("sky\\stars.PNG"));
  EXPECT_FALSE(registry.isSupport("readme.txt"));
  EXPECT_TRUE(registry.isSupport("a.gjp"));  // spans png and jpg
  // The whole word is looked up in the joined text "pngjpgjpeg".
  EXPECT_TRUE(registry.isSupport("jpeg"));   // no dot: the whole path
}

TEST(GetInfo, EmptyRegistryFilterListIsAllSupportedAndTwoNuls) {
  CKorPIC_IMI registry;
  unsigned char data[32];
  memset(data, 0xEE, sizeof data);
  // Model import numbers its own requests from 768, so this is the same question as 256 for
  // images.
  ASSERT_EQ(KORPIC_OK, registry.GetInfo(-1, 768, data));
  // Thirteen letters and blanks, two NULs and the untouched fill byte make 16.
  EXPECT_EQ(0, memcmp("All supported\0\0\xEE", data, 16));
  EXPECT_EQ(KORPIC_ERR_INDEX, registry.GetInfo(-1, 256, data));  // below 768: for a plug-in
}

}  // namespace
