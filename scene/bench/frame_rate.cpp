// svan_frame_rate - the real scene module's frame rate on each back end, at the screen size,
// with the installed data set, beside the floor of the same run: an empty clear-and-present
// frame of the engine at the same size. A benchmark program, not a test:
//   wine svan_frame_rate.exe [seconds]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <VELO.h>
#include "saver_settings.h"
#include "scene_module_loader.h"

namespace {

// The saver's install folder as the host finds it, "" when there is none.
std::string InstallFolder() {
  char folder[SV_PATH_CHARS];
  return ReadInstallFolder(SV_PRODUCT_KEY, folder) ? std::string(folder) : std::string();
}

void SetMode(DWORD iMod) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Korvath\\Starvane Nimbus\\Sets", 0, nullptr, 0,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, "iMod", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&iMod), 4);
  RegCloseKey(key);
}

HWND FullScreenWindow() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "svan-frame-rate";
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, wc.lpszClassName, "frame rate", WS_POPUP | WS_VISIBLE, 0, 0,
                           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                           nullptr, wc.hInstance, nullptr);
  ShowWindow(w, SW_SHOW);
  UpdateWindow(w);
  return w;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Frames per second of draw() over `seconds`, after one second of warming up.
template <typename Draw>
double Rate(double seconds, Draw draw) {
  LARGE_INTEGER f, t0, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  do {
    Pump();
    draw();
    QueryPerformanceCounter(&t);
  } while (t.QuadPart - t0.QuadPart < f.QuadPart);
  long frames = 0;
  QueryPerformanceCounter(&t0);
  do {
    Pump();
    draw();
    ++frames;
    QueryPerformanceCounter(&t);
  } while (t.QuadPart - t0.QuadPart < static_cast<LONGLONG>(seconds * f.QuadPart));
  return frames / (static_cast<double>(t.QuadPart - t0.QuadPart) / f.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? atof(argv[1]) : 10.0;
  const std::string folder = InstallFolder();
  if (folder.empty() || !SetCurrentDirectoryA(folder.c_str())) {
    fprintf(stderr, "no installed saver (tools/wine-env install)\n");
    return 1;
  }
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  const struct {
    DWORD iMod;
    int mode;
    const char* name;
  } backEnds[] = {{0, 2, "Direct3D 9"}, {1, 1, "OpenGL"}};
  int failures = 0;
  for (const auto& b : backEnds) {
    // Floor: the engine alone, an empty frame cleared and presented.
    double floor = 0;
    {
      HWND window = FullScreenWindow();
      CVL_GFX gfx;
      VL_Init(false);
      if (gfx.Init(window, b.mode, width, height, 32, 0, true) == 0) {
        gfx.SetProjection(width, height, 0.1f, 30000.0f);
        floor = Rate(seconds, [&] {
          gfx.RenderBegin();
          gfx.RenderFinish();
        });
      }
      gfx.Uninit(window);
      DestroyWindow(window);
    }
    // The scene module as the saver runs it.
    SetMode(b.iMod);
    SceneModule scene;
    SceneModuleFailure failure;
    const bool bound = LoadSceneModule((folder + "\\SVan.ssp").c_str(), scene, failure);
    HWND window = FullScreenWindow();
    double rate = 0;
    if (bound && scene.PluginInit(window)) rate = Rate(seconds, [&] { scene.PluginExecute(); });
    if (bound) scene.PluginDestroy(window);
    DestroyWindow(window);
    UnloadSceneModule(scene);
    printf("%-10s %dx%d: saver %.1f frames/s, empty frame %.1f frames/s, ratio %.3f\n", b.name,
           width, height, rate, floor, floor > 0 ? rate / floor : 0.0);
    if (rate <= 0) ++failures;
  }
  return failures;
}
