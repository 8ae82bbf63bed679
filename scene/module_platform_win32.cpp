// module_platform_win32.cpp - the scene module's system calls on Windows.
#include "module_platform.h"

VL_WINDOW EngineWindow(SceneWindow window) { return window; }

void ChooseSceneResolution(const SaverSettings& s, SceneWindow, int& width, int& height) {
  if (s.iDef == 0) {
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
    return;
  }
  // The scene's reader keeps iRes in 0..3.
  const int index = s.iRes >= 0 && s.iRes <= 3 ? s.iRes : 3;
  const int* size = kSaverResolutions[s.iScr != 0 ? 1 : 0][index];
  width = size[0];
  height = size[1];
}

bool SceneWindowSize(SceneWindow, int&, int&) { return false; }

bool HostAskedToStop() { return false; }

bool HasDirect3D9() { return true; }
