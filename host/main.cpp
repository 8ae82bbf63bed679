// Starvane.scr: the saver program. Binds the scene module, reads the command line and the
// settings, then runs the settings dialog, the preview or the saver. Holds no scene logic.
#include <windows.h>

#include "command_line.h"
#include "dialog/settings_dialog.h"
#include "module_binding.h"
#include "saver_window.h"
#include "saver_settings.h"

HostSettings g_hostSettings;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR args, int) {
  SceneModule scene;
  if (!BindSceneModule(SV_PRODUCT_KEY, "SVan.ssp", scene)) return -1;

  const CommandLine cl = ParseCommandLine(args);
  HostLoadSettings(g_hostSettings);

  HWND parent = reinterpret_cast<HWND>(cl.parent);
  switch (cl.mode) {
    case RunMode::Settings:
      RunSettingsDialog(instance, parent);
      break;
    case RunMode::Preview:
    case RunMode::Saver:
      RunSaverWindow(instance, scene, parent, cl.preview);
      break;
    case RunMode::Password:
    case RunMode::None:
      break;
  }
  return 0;
}
