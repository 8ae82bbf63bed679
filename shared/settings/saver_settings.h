// Saver settings: the values of the settings dialog (the ten of its first version and iAll)
// and iSync (which only the scene reads, set by hand), as one table of names, defaults and ranges
// (kSaverSettings), and the two readers (the host's and the scene's), plus the host's writer, that
// go by it. Shared by the host and the scene module.
//   Windows: the values under HKCU\Software\Korvath\Starvane Nimbus\Sets
//            (saver_settings_win32.cpp).
//   Linux:   a store in the scene module that the host fills before the scene starts, from its
//            own options (saver_settings_posix.cpp); there is no install-folder key.
#pragma once
#include <stdint.h>

#include <string>

#define SV_PRODUCT_KEY "Starvane Nimbus"
#define SV_KEY_FORMAT "Software\\Korvath\\%s"
#define SV_SETS_SUBKEY "Software\\Korvath\\Starvane Nimbus\\Sets"
#define SV_PATH_CHARS 260

struct SaverSettings {
  int32_t iMod;   // 0 = Direct3D 9, otherwise OpenGL
  int32_t iRes;   // index into the resolution list picked by iScr
  int32_t iDef;   // 0 = desktop size, otherwise iRes/iScr
  int32_t iScr;   // 0 = standard list, otherwise wide list
  int32_t iMus;   // music on
  int32_t iSky;   // sky quality 0..2
  int32_t iSpr;   // sprite-set quality 0..2
  int32_t iFog;   // gas-cloud layer
  int32_t iCld;   // gas-dust layer
  int32_t iPln;   // planet layer
  int32_t iSync;  // 0 = frames as fast as the device draws, otherwise one per refresh
  int32_t iAll;   // Windows: 0 = the scene on the primary monitor only (the others black),
                  // otherwise on every monitor (Linux runs one hack per monitor instead)

  SaverSettings();  // every value at its default (kSaverSettings)
};

// One setting: a signed 32-bit value, stored as a REG_DWORD under "Sets" on Windows.
struct SaverSetting {
  const char* name;               // the value's name in the registry (and in logs)
  int32_t SaverSettings::*field;  // where a record keeps it
  int32_t defaultValue;           // what a reader keeps when nothing is stored
  int32_t highest;                // valid values are 0..highest; kNoRange: used as stored
  int32_t sceneOutside;           // the scene's value for one outside 0..highest (the host's:
                                  // the default)
  bool dialog;                    // one of the dialog's: the host reads and writes it (else
                                  // only the scene reads it)
};

constexpr int32_t kNoRange = -1;

// Every setting, in the order the host reads and writes them.
inline constexpr SaverSetting kSaverSettings[] = {
    // name   field               default  highest    scene outside  dialog
    {"iMod", &SaverSettings::iMod, 0, kNoRange, 0, true},
    {"iRes", &SaverSettings::iRes, 2, 3, 3, true},
    {"iDef", &SaverSettings::iDef, 0, kNoRange, 0, true},
    {"iScr", &SaverSettings::iScr, 0, kNoRange, 0, true},
    {"iMus", &SaverSettings::iMus, 1, kNoRange, 0, true},
    {"iSky", &SaverSettings::iSky, 1, 2, 1, true},
    {"iSpr", &SaverSettings::iSpr, 1, 2, 1, true},
    {"iFog", &SaverSettings::iFog, 1, kNoRange, 0, true},
    {"iCld", &SaverSettings::iCld, 1, kNoRange, 0, true},
    {"iPln", &SaverSettings::iPln, 1, kNoRange, 0, true},
    {"iSync", &SaverSettings::iSync, 1, kNoRange, 0, false},
    {"iAll", &SaverSettings::iAll, 1, kNoRange, 0, true},
};

static_assert(sizeof(SaverSettings) ==
                  sizeof(kSaverSettings) / sizeof(kSaverSettings[0]) * sizeof(int32_t),
              "a row for every field");

inline SaverSettings::SaverSettings() {
  for (const SaverSetting& setting : kSaverSettings) this->*setting.field = setting.defaultValue;
}

// The row of a field (every field has one).
constexpr const SaverSetting& SettingOf(int32_t SaverSettings::*field) {
  for (const SaverSetting& setting : kSaverSettings)
    if (setting.field == field) return setting;
  return kSaverSettings[0];
}

// The value each reader keeps of a stored one: as stored inside the range, else the host makes
// it the default and the scene its own value (it compares as unsigned: a negative one is
// outside too).
int32_t HostValue(const SaverSetting& setting, int32_t stored);
int32_t SceneValue(const SaverSetting& setting, int32_t stored);

// Every value by its name in the table's order, "iMod=0 iRes=2 ... iSync=1" (logs and tests).
std::string SettingsText(const SaverSettings& s);

// The host's record: the settings plus the install folder (UTF-16, so that a folder in any
// script works whatever the system's ANSI code page).
struct HostSettings : SaverSettings {
  wchar_t installFolder[SV_PATH_CHARS] = {};
};

// Resolution table shared by the scene and the dialog: [wide][iRes] = {width, height}.
extern const int kSaverResolutions[2][4][2];

// The install folder of a product: the default value of HKCU\Software\Korvath\<productKey>,
// a string of at most 259 characters (read as UTF-16, counted in characters). Anything else (no
// key, no value, another type, too long, empty) is no folder at all (false, folder empty), so
// that nothing is ever looked up from the current drive's root.
bool ReadInstallFolder(const char* productKey, wchar_t (&folder)[SV_PATH_CHARS]);
// The same in the ANSI code page, for programs that use the folder with the ANSI functions:
// false too when the folder has a character that the code page cannot hold.
bool ReadInstallFolder(const char* productKey, char (&folder)[SV_PATH_CHARS]);
// Host: reads the install folder and the dialog's values (shows the "Application corrupt!" box and
// posts a quit message when the install folder is shorter than seven characters).
void HostLoadSettings(HostSettings& s);
// Host: writes the dialog's values as REG_DWORD in their fixed order (the ten, then iAll).
void HostSaveSettings(const HostSettings& s);
// Scene: reads the ten values with the scene's own range rules, then iSync and iAll.
void SceneLoadSettings(SaverSettings& s);
// The scene's range rules (SceneValue) on every value of a record.
void ApplySceneRanges(SaverSettings& s);

// Linux: fills the store with the values the host was given (SceneLoadSettings reads them with
// the scene's rules); Clear empties it again. An empty store reads as a missing "Sets" key: the
// defaults.
void SettingsStoreFill(const SaverSettings& values);
void SettingsStoreClear();
