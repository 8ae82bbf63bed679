// window_win32.cpp - CVL_WINDOW: registers a window class and opens the application window.
#include "vl_window.h"

#include <cstdio>

CVL_WINDOW::CVL_WINDOW() : name{}, windowClass{}, instance(nullptr), window(nullptr) {
  windowClass.cbSize = sizeof(WNDCLASSEXA);
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
}

CVL_WINDOW::~CVL_WINDOW() {}

uint32_t CVL_WINDOW::CreateApp(const char* appName, HINSTANCE appInstance, bool fullScreen,
                               const RECT& placement) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  instance = appInstance;
  // The class is registered under the copy in `name`, so a name of 128 characters or more is
  // cut to 127 for class and title alike, and Destroy unregisters exactly what was registered.
  std::snprintf(name, sizeof name, "%s", appName ? appName : "");
  windowClass.hInstance = appInstance;
  windowClass.lpszClassName = name;
  if (!RegisterClassExA(&windowClass)) return VL_ERR_REGISTER_CLASS;

  const DWORD exStyle = fullScreen ? 0 : WS_EX_APPWINDOW;
  const DWORD style =
      fullScreen ? (WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN) : WS_OVERLAPPEDWINDOW;
  window =
      CreateWindowExA(exStyle, name, name, style, placement.left, placement.top, placement.right,
                      placement.bottom, nullptr, nullptr, appInstance, nullptr);
  if (!window) {
    UnregisterClassA(name, appInstance);
    return VL_ERR_CREATE_WINDOW;
  }
  if (fullScreen) ShowCursor(FALSE);

  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Forget an Escape press from before the window existed, so the caller's first
  // GetAsyncKeyState query does not see it.
  GetAsyncKeyState(VK_ESCAPE);
  Sleep(100);
  return VL_OK;
}

void CVL_WINDOW::Destroy() { UnregisterClassA(name, instance); }
