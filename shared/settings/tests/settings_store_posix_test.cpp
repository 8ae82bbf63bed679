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
  SettingsStoreClear();
  EXPECT_EQ(SettingsText(Read()), SettingsText(SaverSettings{}));
  EXPECT_EQ(2, Read().iRes);
}

TEST(SettingsStore, TheScenesRangeRulesApplyToTheHostsValues) {
  struct Case {
    int32_t iRes, iSky, iSpr;
    int32_t res, sky, spr;  // as the scene reads them
  } cases[] = {
      {0, 0, 2, 0, 0, 2},
      {3, 2, 0, 3, 2, 0},
      {4, 3, 3, 3, 1, 1},
      {-1, -1, -5, 3, 1, 1},  // compared as unsigned
  };
  // The other values off their defaults, and kept as they were given.
  SaverSettings others;
  others.iMod = 1, others.iDef = 1, others.iScr = 1, others.iMus = 0;
  others.iFog = 0, others.iCld = 7, others.iPln = 0, others.iSync = 0;
  for (const Case& c : cases) {
    SaverSettings given = others;
    given.iRes = c.iRes, given.iSky = c.iSky, given.iSpr = c.iSpr;
    SettingsStoreFill(given);
    SaverSettings want = others;
    want.iRes = c.res, want.iSky = c.sky, want.iSpr = c.spr;
    EXPECT_EQ(SettingsText(Read()), SettingsText(want)) << SettingsText(given);
  }
  SettingsStoreClear();
  EXPECT_EQ(SaverSettings{}.iMod, Read().iMod);
}

}  // namespace
