// Saver settings: the ten values of the settings dialog and iSync (which only the scene reads,
// set by hand), their defaults and the two readers (the host's and the scene's), plus the
// host's writer. Shared by the host and the scene module.
//   Windows: the values under HKCU\Software\Korvath\Starvane Nimbus\Sets
//            (saver_settings_win32.cpp).
//   Linux:   a store in the scene module that the host fills before the scene starts, from its
//            own options (saver_settings_posix.cpp); there is no install-folder key.
#pragma once
#include <stdint.h>

#define SV_PRODUCT_KEY "Starvane Nimbus"
#define SV_KEY_FORMAT "Software\\Korvath\\%s"
#define SV_SETS_SUBKEY "Software\\Korvath\\Starvane Nimbus\\Sets"
#define SV_PATH_CHARS 260

struct SaverSettings {
  int32_t iMod = 0;   // 0 = Direct3D 9, otherwise OpenGL
  int32_t iRes = 2;   // index into the resolution list picked by iScr
  int32_t iDef = 0;   // 0 = desktop size, otherwise iRes/iScr
  int32_t iScr = 0;   // 0 = standard list, otherwise wide list
  int32_t iMus = 1;   // music on
  int32_t iSky = 1;   // sky quality 0..2
  int32_t iSpr = 1;   // sprite-set quality 0..2
  int32_t iFog = 1;   // gas-cloud layer
  int32_t iCld = 1;   // gas-dust layer
  int32_t iPln = 1;   // planet layer
  int32_t iSync = 1;  // 0 = frames as fast as the device draws, otherwise one per refresh
};

// The host's record: the ten values plus the install folder (UTF-16, so that a folder in any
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
// Host: reads the install folder and the ten values (shows the "Application corrupt!" box and
// posts a quit message when the install folder is shorter than seven characters).
void HostLoadSettings(HostSettings& s);
// Host: writes the ten values as REG_DWORD in their fixed order.
void HostSaveSettings(const HostSettings& s);
// Scene: reads the ten values with the scene's own range rules, then iSync.
void SceneLoadSettings(SaverSettings& s);
// The scene's range rules: iRes above 3 (or negative) is 3, iSky and iSpr outside 0..2 are 1.
void ApplySceneRanges(SaverSettings& s);

// Linux: fills the store with the values the host was given (SceneLoadSettings reads them with
// the scene's rules); Clear empties it again. An empty store reads as a missing "Sets" key: the
// defaults.
void SettingsStoreFill(const SaverSettings& values);
void SettingsStoreClear();
