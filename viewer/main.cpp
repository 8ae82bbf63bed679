// velo-view - a small viewer on the VELO engine: opens its own window (CVL_WINDOW), draws a sky
// set (CVL_SKY) around a camera that the arrow keys turn, optionally a lit model (CVL_MODEL,
// CVL_LIGHT; OpenGL), and shows the frame rate in bitmap-font text (CVL_TEXT; OpenGL) and in
// the window title (both back ends). Escape quits.
//
// Layout beside the program: font.xml and font.png (its font), PlugIns\ (image and model
// importers), the engine and container DLLs. Sky and model paths are relative to --dir, by
// default the saver's install folder ..\Starvane.
#include <cstdio>
#include <string>

#include <windows.h>
#include <GL/gl.h>

#include "VELO.h"
#include "view_options.h"

namespace {

// Engine objects are built before the device opens (their construction resets the mode word).
CVL_GFX gfx;
CVL_TEXT text;
CVL_SKY sky;
CVL_CAMERA camera;
CVL_MODEL model;
CVL_LIGHT light;
CVL_PLUGINS plugins;

bool quitRequested = false;

LRESULT CALLBACK ViewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) quitRequested = true;
      return 0;
    case WM_CLOSE:
      quitRequested = true;
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// The folder of this program, with a trailing backslash.
std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n < MAX_PATH ? n : 0);
  const size_t slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".\\") : folder.substr(0, slash + 1);
}

bool KeyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// Frames counted over one second of the performance counter.
class FrameRate {
 public:
  FrameRate() {
    QueryPerformanceFrequency(&frequency_);
    QueryPerformanceCounter(&windowStart_);
    last_ = windowStart_;
  }
  // Counts a frame; returns the seconds since the previous one.
  float Frame() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const float step = static_cast<float>(now.QuadPart - last_.QuadPart) / frequency_.QuadPart;
    last_ = now;
    ++frames_;
    const double window =
        static_cast<double>(now.QuadPart - windowStart_.QuadPart) / frequency_.QuadPart;
    if (window >= 1.0) {
      rate_ = static_cast<int>(frames_ / window + 0.5);
      frames_ = 0;
      windowStart_ = now;
      changed_ = true;
    }
    return step;
  }
  int rate() const { return rate_; }
  bool TakeChange() {
    const bool c = changed_;
    changed_ = false;
    return c;
  }

 private:
  LARGE_INTEGER frequency_, windowStart_, last_;
  int frames_ = 0, rate_ = 0;
  bool changed_ = false;
};

int Fail(const char* what, uint32_t result) {
  std::fprintf(stderr, "velo-view: %s (result 0x%X)\n", what, static_cast<unsigned>(result));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  viewer::ViewOptions options;
  std::string error;
  if (!viewer::ParseViewOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "velo-view: %s\n%s", error.c_str(), viewer::ViewUsage());
    return 2;
  }
  if (options.help) {
    std::printf("%s", viewer::ViewUsage());
    return 0;
  }
  const bool openGL = options.backend == viewer::Backend::OpenGL;
  const std::string programFolder = ProgramFolder();
  const std::string dataDir =
      options.dataDir.empty() ? programFolder + "..\\Starvane" : options.dataDir;
  SetCurrentDirectoryA(programFolder.c_str());

  VL_Init(false);
  CVL_WINDOW appWindow;
  appWindow.windowClass.lpfnWndProc = ViewWindowProc;
  appWindow.windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  RECT placement = {0, 0, options.width, options.height};
  if (!options.fullScreen) {
    // CreateApp takes the outer size: make the client area the size asked for.
    RECT outer = {0, 0, options.width, options.height};
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW);
    placement = {40, 40, outer.right - outer.left, outer.bottom - outer.top};
  }
  uint32_t result =
      appWindow.CreateApp("velo-view", GetModuleHandleA(nullptr), options.fullScreen, placement);
  if (result != VL_OK) return Fail("cannot open the window", result);
  HWND window = appWindow.window;

  // Plug-ins beside the program, else those of the saver's install folder beside it.
  plugins.SearchAndAttachImageImportPlugins("PlugIns");
  plugins.SearchAndAttachModelImportPlugins("PlugIns");
  if (plugins.GetIPIcount() == 0) {
    plugins.SearchAndAttachImageImportPlugins("..\\Starvane\\PlugIns");
    plugins.SearchAndAttachModelImportPlugins("..\\Starvane\\PlugIns");
  }
  const uint16_t w = static_cast<uint16_t>(options.width),
                 h = static_cast<uint16_t>(options.height);
  result =
      gfx.Init(window, openGL ? VL_MODE_OPENGL : VL_MODE_D3D9, w, h, 32, 0, options.fullScreen);
  if (result != VL_OK) {
    DestroyWindow(window);
    appWindow.Destroy();
    return Fail("cannot open the graphics device", result);
  }
  gfx.SetProjection(w, h, 1.0f, 20000.0f);
  gfx.Resize(w, h);  // leaves the model-view stack selected for the frames

  // The font lies beside the program; Direct3D 9 has no text (the title shows the rate).
  const bool haveText = openGL && text.LoadFromXML("font.xml") == VL_OK;
  if (openGL && !haveText) std::fprintf(stderr, "velo-view: font.xml not loaded, no text\n");

  SetCurrentDirectoryA(dataDir.c_str());
  result = sky.LoadFromXML(options.sky.c_str());
  bool ok = result == VL_OK;
  if (!ok) Fail(("cannot load the sky set " + options.sky + " in " + dataDir).c_str(), result);
  bool haveModel = false;
  if (ok && !options.model.empty()) {
    char modelPath[260];
    std::snprintf(modelPath, sizeof modelPath, "%s", options.model.c_str());
    haveModel = model.Load(modelPath) == 0;
    if (!haveModel) {
      Fail(("cannot load the model " + options.model).c_str(), 1);
      ok = false;
    } else if (!openGL) {
      std::fprintf(stderr, "velo-view: models are drawn on OpenGL only\n");
    }
  }

  FrameRate frameRate;
  float modelTurn = 0.0f;
  bool spinning = true;
  const char* backendName = openGL ? "OpenGL" : "Direct3D 9";
  while (ok && !quitRequested) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) quitRequested = true;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (KeyDown(VK_ESCAPE)) quitRequested = true;
    if (quitRequested) break;

    const float step = frameRate.Frame();
    if (KeyDown(VK_SPACE)) spinning = false;
    const float turn = 60.0f * step;  // degrees per second under a held arrow key
    if (KeyDown(VK_LEFT)) camera.orientation.y -= turn;
    if (KeyDown(VK_RIGHT)) camera.orientation.y += turn;
    if (KeyDown(VK_UP)) camera.orientation.x += turn;
    if (KeyDown(VK_DOWN)) camera.orientation.x -= turn;
    if (KeyDown(VK_PRIOR)) camera.orientation.z += turn;
    if (KeyDown(VK_NEXT)) camera.orientation.z -= turn;
    if (spinning) camera.orientation.y += options.spin * step;
    modelTurn += 30.0f * step;

    gfx.RenderBegin();
    if (openGL) glDisable(GL_LIGHTING);  // the sky is unlit; the model's light is set below
    sky.Render(camera, false);
    if (haveModel && openGL) {
      camera.Apply();
      light.Enable();
      model.Render(0.0f, 0.0f, 5.0f, 20.0f, modelTurn, 0.0f);
    }
    if (haveText)
      text.Print(8.0f, 8.0f, options.width, options.height, "%d fps\n%s", frameRate.rate(),
                 backendName);
    gfx.RenderFinish();

    if (frameRate.TakeChange()) {
      char title[128];
      std::snprintf(title, sizeof title, "velo-view - %s - %d fps", backendName, frameRate.rate());
      SetWindowTextA(window, title);
    }
  }

  gfx.Uninit(window);
  DestroyWindow(window);
  appWindow.Destroy();
  return ok ? 0 : 1;
}
