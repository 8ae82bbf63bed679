// The Linux settings store: what the host fills is what the scene reads, with the scene's rules.
#include <gtest/gtest.h>

#include "saver_settings.h"

namespace {

// Starts from a default-built record, so a field the store leaves alone shows its default.
SaverSettings Read() {
  SaverSettings s;
  SceneLoadSettings(s);
  return s;
}

TEST(SettingsStore, AnEmptyStoreReadsAsNoSettingsAtAll) {
  // The store is shared by the whole process, so an earlier test may have filled it.
  SettingsStoreClear();
  const SaverSettings s = Read();
  const SaverSettings defaults;
  EXPECT_EQ(2, s.iRes);
  EXPECT_EQ(defaults.iMod, s.iMod);
  EXPECT_EQ(defaults.iMus, s.iMus);
  EXPECT_EQ(defaults.iSky, s.iSky);
}

TEST(SettingsStore, TheScenesRangeRulesApplyToTheHostsValues) {
  // The first three fields are given, the last three expected. In the last row -1 becomes
  // 4294967295 as unsigned: above 3 it gives iRes 3, above 2 it gives iSky 1.
  struct Case {
    int32_t iRes, iSky, iSpr;
    int32_t res, sky, spr;  // as the scene reads them
  } cases[] = {
      {0, 0, 2, 0, 0, 2},
      {3, 2, 0, 3, 2, 0},
      {4, 3, 3, 3, 1, 1},
      {-1, -1, -5, 3, 1, 1},  // compared as unsigned
  };
  for (const Case& c : cases) {
    SaverSettings given;
    given.iMod = 1;
    given.iDef = 1;
    given.iScr = 1;
    given.iMus = 0;
    given.iFog = 0;
    // Neither 0 nor 1, to show that the range rules leave this field alone.
    given.iCld = 7;
    given.iPln = 0;
    given.iRes = c.iRes;
    given.iSky = c.iSky;
    given.iSpr = c.iSpr;
    SettingsStoreFill(given);
    const SaverSettings s = Read();
    EXPECT_EQ(c.res, s.iRes) << c.iRes;
    EXPECT_EQ(c.sky, s.iSky) << c.iSky;
    EXPECT_EQ(c.spr, s.iSpr) << c.iSpr;
    EXPECT_EQ(1, s.iMod);
    EXPECT_EQ(1, s.iDef);
    EXPECT_EQ(1, s.iScr);
    EXPECT_EQ(0, s.iMus);
    EXPECT_EQ(0, s.iFog);
    EXPECT_EQ(7, s.iCld);
    EXPECT_EQ(0, s.iPln);
  }
  SettingsStoreClear();
  // The last fill had iMod 1, so the default 0 proves the clearing.
  EXPECT_EQ(SaverSettings{}.iMod, Read().iMod);
}

}  // namespace
