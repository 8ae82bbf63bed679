// Starvane.scr: the saver program. Binds the scene module, reads the command line and the
// settings, then runs the settings dialog, the preview or the saver. Holds no scene logic.
#include <windows.h>

#include "command_line.h"
#include "dialog/settings_dialog.h"
#include "module_binding.h"
#include "saver_window.h"
#include "saver_settings.h"

HostSettings g_hostSettings;

namespace {

// A preview pane must be a window of the desktop; a number that names no window, or a
// message-only window (HWND_MESSAGE itself or one of its children), cannot hold the preview and
// is treated as no pane at all.
bool IsUsablePane(HWND pane) {
  if (!pane || !IsWindow(pane)) return false;
  HWND root = GetAncestor(pane, GA_ROOT);
  return root && GetAncestor(root, GA_PARENT) == GetDesktopWindow();
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR args, int) {
  SceneModule scene;
  if (!BindSceneModule(SV_PRODUCT_KEY, L"SVan.ssp", scene)) return -1;

  const CommandLine cl = ParseCommandLine(args);
  HostLoadSettings(g_hostSettings);

  HWND parent = reinterpret_cast<HWND>(cl.parent);
  switch (cl.mode) {
    case RunMode::Settings:
      RunSettingsDialog(instance, parent);
      break;
    case RunMode::Preview:
      if (!IsUsablePane(parent)) parent = nullptr;
      RunSaverWindow(instance, scene, parent, cl.preview, false);
      break;
    case RunMode::Saver:
      RunSaverWindow(instance, scene, parent, cl.preview, g_hostSettings.iAll != 0);
      break;
    case RunMode::Password:
    case RunMode::None:
      break;
  }
  return 0;
}
