// The host's and the scene's settings readers and the host's writer, on the prefix's registry.
#include <gtest/gtest.h>

#include "saver_settings.h"
#include "sv_driver.h"

namespace {

using svtest::ClearSettings;
using svtest::SetSetting;

class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::SetInstallFolder("C:\\Program Files\\Starvane");
    ClearSettings();
  }
  void TearDown() override { ClearSettings(); }
};

// What both readers give with nothing stored.
const char kDefaults[] =
    "iMod=0 iRes=2 iDef=0 iScr=0 iMus=1 iSky=1 iSpr=1 iFog=1 iCld=1 iPln=1 iSync=1 iAll=1";

const SaverSetting& Named(const std::string& name) {
  for (const SaverSetting& setting : kSaverSettings)
    if (name == setting.name) return setting;
  ADD_FAILURE() << "no setting " << name;
  return kSaverSettings[0];
}

TEST_F(SettingsStore, EmptySetsKeyGivesDefaultsToBothReaders) {
  HostSettings host;
  HostLoadSettings(host);
  EXPECT_EQ(SettingsText(host), kDefaults);
  EXPECT_STREQ(host.installFolder, L"C:\\Program Files\\Starvane");
  SaverSettings scene;
  SceneLoadSettings(scene);
  EXPECT_EQ(SettingsText(scene), kDefaults);
}

// Range rules differ: the host makes a bad iRes 2, the scene (unsigned) makes it 3.
TEST_F(SettingsStore, RangeRulesOfEachReader) {
  struct Case {
    const char* name;
    int32_t stored;
    int32_t host;
    int32_t scene;
  };
  const Case cases[] = {
      {"iRes", -1, 2, 3},
      {"iRes", 7, 2, 3},
      {"iRes", 3, 3, 3},
      {"iRes", 0, 0, 0},
      {"iSky", 5, 1, 1},
      {"iSky", -1, 1, 1},
      {"iSky", 2, 2, 2},
      {"iSpr", 5, 1, 1},
      {"iSpr", -1, 1, 1},
      {"iSpr", 0, 0, 0},
      // Not corrected by either reader: used as stored.
      {"iMod", 7, 7, 7},
      {"iMus", -3, -3, -3},
      {"iFog", 9, 9, 9},
      {"iAll", 0, 0, 0},
      {"iAll", 2, 2, 2},  // zero or not, like the other check boxes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + std::to_string(c.stored));
    ClearSettings();
    SetSetting(c.name, static_cast<DWORD>(c.stored));
    HostSettings host;
    HostLoadSettings(host);
    SaverSettings scene;
    SceneLoadSettings(scene);
    const SaverSetting& setting = Named(c.name);
    EXPECT_EQ(host.*setting.field, c.host);
    EXPECT_EQ(scene.*setting.field, c.scene);
  }
}

TEST_F(SettingsStore, SaveWritesTheDialogsValuesAsDwordsAndLoadReadsThemBack) {
  HostSettings out;
  out.iMod = 0;
  out.iRes = 3;
  out.iDef = 1;
  out.iScr = 1;
  out.iMus = 0;
  out.iSky = 2;
  out.iSpr = 0;
  out.iFog = 0;
  out.iCld = 1;
  out.iPln = 0;
  out.iAll = 0;
  HostSaveSettings(out);
  // The dialog's values, each as a DWORD; iSync, set by hand, is not written.
  for (const SaverSetting& setting : kSaverSettings) {
    DWORD v = 0xdead;
    EXPECT_EQ(svtest::GetSetting(setting.name, &v), setting.dialog) << setting.name;
    if (setting.dialog) {
      EXPECT_EQ(static_cast<int32_t>(v), out.*setting.field) << setting.name;
    }
  }
  const char written[] =
      "iMod=0 iRes=3 iDef=1 iScr=1 iMus=0 iSky=2 iSpr=0 iFog=0 iCld=1 iPln=0 iSync=1 iAll=0";
  HostSettings back;
  HostLoadSettings(back);
  EXPECT_EQ(SettingsText(back), written);
  SaverSettings scene;
  SceneLoadSettings(scene);
  EXPECT_EQ(SettingsText(scene), written);
}

// Each stored value lands in its own field, in both readers.
TEST_F(SettingsStore, SceneReaderKeepsFieldsApart) {
  SetSetting("iCld", 0);
  SetSetting("iPln", 1);
  SetSetting("iDef", 1);
  SetSetting("iScr", 0);
  SetSetting("iRes", 1);
  SetSetting("iSky", 0);
  SetSetting("iSpr", 2);
  SetSetting("iAll", 0);
  SaverSettings want;  // by the fields themselves, not by the names of the table
  want.iCld = 0;
  want.iDef = 1;
  want.iRes = 1;
  want.iSky = 0;
  want.iSpr = 2;
  want.iAll = 0;
  SaverSettings scene;
  SceneLoadSettings(scene);
  EXPECT_EQ(SettingsText(scene), SettingsText(want));
  HostSettings host;
  HostLoadSettings(host);
  EXPECT_EQ(SettingsText(host), SettingsText(want));
}

// The install folder is read as UTF-16 and its limits are counted in characters, whatever the
// ANSI code page: seven characters pass the length test, six do not; 259 fit, 260 do not.
TEST_F(SettingsStore, InstallFolderInAnyScriptCountedInCharacters) {
  struct Case {
    std::wstring folder;
    bool corrupt;  // the host's load would show "Application corrupt!"
    bool found;    // ReadInstallFolder
  };
  const std::wstring cyrillic =
      L"C:\\\u042e\u0440\u0438\u0439\\\u0417\u0430\u0441\u0442\u0430\u0432\u043a\u0430";
  const Case cases[] = {
      {cyrillic, false, true},
      {L"C:\\\u4e2d\u6587\u4e2d\u6587", false, true},         // seven characters
      {L"C:\\\u0395\u03bb\u03bb", true, true},                // six
      {L"C:\\" + std::wstring(256, L'\u0150'), false, true},  // 259
      {L"C:\\" + std::wstring(257, L'\u0150'), true, false},  // 260: no terminator fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.size());
    svtest::SetInstallFolder(c.folder);
    wchar_t read[SV_PATH_CHARS];
    EXPECT_EQ(ReadInstallFolder(SV_PRODUCT_KEY, read), c.found);
    if (c.found) {
      EXPECT_EQ(std::wstring(read), c.folder);
    }
    if (c.corrupt) continue;  // the host's load would show its box: not in a unit test
    HostSettings host;
    HostLoadSettings(host);
    if (c.found) {
      EXPECT_EQ(std::wstring(host.installFolder), c.folder);
    }
  }
  // The ANSI form refuses what the code page cannot hold instead of naming another folder.
  svtest::SetInstallFolder(cyrillic);
  char ansi[SV_PATH_CHARS];
  if (GetACP() == 1252) {
    EXPECT_FALSE(ReadInstallFolder(SV_PRODUCT_KEY, ansi));
  }
  svtest::SetInstallFolder(std::wstring(L"C:\\Program Files\\Starvane"));
  EXPECT_TRUE(ReadInstallFolder(SV_PRODUCT_KEY, ansi));
  EXPECT_STREQ(ansi, "C:\\Program Files\\Starvane");
}

// iSync is set by hand: the scene reads it as stored, and the dialog's save leaves it alone.
TEST_F(SettingsStore, SceneReadsISyncAndTheHostsSaveKeepsIt) {
  SetSetting("iSync", 0);
  SaverSettings scene;
  SceneLoadSettings(scene);
  EXPECT_EQ(scene.iSync, 0);
  HostSettings host;
  HostLoadSettings(host);
  HostSaveSettings(host);
  DWORD stored = 0xdead;
  ASSERT_TRUE(svtest::GetSetting("iSync", &stored));
  EXPECT_EQ(stored, 0u);
  SetSetting("iSync", 2);
  SceneLoadSettings(scene);
  EXPECT_EQ(scene.iSync, 2);  // any other value paces
}

}  // namespace
