// A scene module that does nothing and succeeds: enough for Starvane.scr to bind it and to open
// its settings dialog or its saver window in the dialog tests.
#include <windows.h>

#define SCENE_EXPORT extern "C" __declspec(dllexport)

SCENE_EXPORT bool PluginInit(HWND) { return true; }
SCENE_EXPORT bool PluginExecute() {
  Sleep(10);
  return true;
}
SCENE_EXPORT bool PluginDestroy() { return true; }
SCENE_EXPORT bool PluginInitPreview(HWND) { return true; }
SCENE_EXPORT bool PluginPreview() { return true; }
