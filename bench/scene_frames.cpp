// sv_bench_scene_frames - the installed scene module driven as the saver drives it (PluginInit
// on a full-screen window, PluginExecute whenever no message waits, PluginDestroy), with the
// time of every frame. The settings are whatever the registry holds; with iAll and several
// monitors the window lies across the desktop, as the saver's does. A benchmark program:
//   sv_bench_scene_frames [--seconds N]
// Prints frames/s and frame-time figures (frame_times.h).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame_times.h"
#include "saver_settings.h"
#include "scene_module_loader.h"

namespace {

// The saver's install folder as the host finds it, "" when there is none.
std::string InstallFolder() {
  char folder[SV_PATH_CHARS];
  return ReadInstallFolder(SV_PRODUCT_KEY, folder) ? std::string(folder) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  for (int i = 1; i + 1 < argc; ++i)
    if (!strcmp(argv[i], "--seconds")) seconds = atof(argv[++i]);
  const std::string folder = InstallFolder();
  if (folder.empty() || !SetCurrentDirectoryA(folder.c_str())) {
    fprintf(stderr, "no installed saver (tools/wine-env install)\n");
    return 1;
  }
  SceneModule scene;
  SceneModuleFailure failure;
  if (!LoadSceneModule((folder + "\\SVan.ssp").c_str(), scene, failure)) {
    fprintf(stderr, "SVan.ssp or its exports not found\n");
    return 1;
  }
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "sv-bench-scene";
  RegisterClassA(&wc);
  SaverSettings settings;
  SceneLoadSettings(settings);
  RECT place = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (settings.iAll != 0 && GetSystemMetrics(SM_CMONITORS) > 1) {
    place = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
             GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  }
  HWND window = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "scene", WS_POPUP | WS_VISIBLE,
                                place.left, place.top, place.right, place.bottom, nullptr, nullptr,
                                wc.hInstance, nullptr);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  int code = 0;
  if (scene.PluginInit(window)) {
    FrameTimes times;
    while (times.Elapsed() < seconds) {
      MSG msg;
      if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
        continue;
      }
      scene.PluginExecute();
      times.Mark();
    }
    times.Print(stdout);
  } else {
    fprintf(stderr, "PluginInit failed (see log.htm)\n");
    code = 1;
  }
  scene.PluginDestroy(window);
  DestroyWindow(window);
  return code;
}
