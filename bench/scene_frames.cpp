// sv_bench_scene_frames - the installed scene module driven as the saver drives it (PluginInit
// on a full-screen window, PluginExecute whenever no message waits, PluginDestroy), with the
// time of every frame. The settings are whatever the registry holds. A benchmark program:
//   sv_bench_scene_frames [--seconds N]
// Prints frames/s and frame-time figures (frame_times.h).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame_times.h"
#include "saver_settings.h"

namespace {

typedef bool (*WindowEntry)(HWND);
typedef bool (*PlainEntry)();

template <typename T>
T Export(HMODULE library, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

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
  HMODULE scene =
      LoadLibraryExA((folder + "\\SVan.ssp").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  auto init = Export<WindowEntry>(scene, "PluginInit");
  auto execute = Export<PlainEntry>(scene, "PluginExecute");
  auto destroy = Export<WindowEntry>(scene, "PluginDestroy");
  if (!init || !execute || !destroy) {
    fprintf(stderr, "SVan.ssp or its exports not found\n");
    return 1;
  }
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "sv-bench-scene";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "scene", WS_POPUP | WS_VISIBLE, 0,
                                0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  int code = 0;
  if (init(window)) {
    FrameTimes times;
    while (times.Elapsed() < seconds) {
      MSG msg;
      if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
        continue;
      }
      execute();
      times.Mark();
    }
    times.Print(stdout);
  } else {
    fprintf(stderr, "PluginInit failed (see log.htm)\n");
    code = 1;
  }
  destroy(window);
  DestroyWindow(window);
  return code;
}
