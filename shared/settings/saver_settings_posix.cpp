// saver_settings_posix.cpp - the settings store on Linux: the values the host hands the scene
// module (from its command line), read by the scene with the same rules as the registry's.
#include "saver_settings.h"

namespace {
SaverSettings storedValues;
bool storeFilled = false;
}  // namespace

void SettingsStoreFill(const SaverSettings& values) {
  storedValues = values;
  storeFilled = true;
}

void SettingsStoreClear() {
  storedValues = SaverSettings{};
  storeFilled = false;
}

void SceneLoadSettings(SaverSettings& s) {
  if (!storeFilled) {
    s.iRes = 2;  // as with no "Sets" key
    return;
  }
  s = storedValues;
  ApplySceneRanges(s);
}
