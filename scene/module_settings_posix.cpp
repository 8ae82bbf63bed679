// module_settings_posix.cpp - the export through which the Linux host fills the scene's
// settings store (the store lives here, in the module, beside its one reader).
#include "scene_exports.h"

extern "C" {

SVAN_EXPORT void PluginSetSettings(const SaverSettings* settings) {
  if (settings) {
    SettingsStoreFill(*settings);
  } else {
    SettingsStoreClear();
  }
}

}  // extern "C"
