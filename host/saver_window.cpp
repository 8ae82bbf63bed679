// Saver window: creation, scene start-up, the idle frame loop and the close rules.
// Input closes the saver (never the preview): any ordinary key, a button press after the first
// six timer ticks, the sixth distinct mouse position, or another program taking the foreground.
// With the setting iAll and several monitors the saver window lies across the whole desktop
// (the scene draws a view on each monitor); otherwise it covers the primary monitor and the
// other monitors are covered in black (monitor_covers.h), as is a monitor added while it runs.
#include "saver_window.h"

#include "monitor_covers.h"

namespace {

const char kWindowName[] = "Starvane RM";
const UINT_PTR kTimerId = 1;
const UINT kTimerPeriodMs = 250;

// Process-wide state of the one saver window.
struct SaverState {
  HINSTANCE instance = nullptr;
  const SceneModule* scene = nullptr;
  HWND window = nullptr;
  bool preview = false;
  bool running = false;
  int timerTicks = 0;
  int mouseMoves = 0;
  int lastX = -1, lastY = -1;
};
SaverState g;

void RequestClose(HWND window) {
  g.running = false;
  PostMessageA(window, WM_CLOSE, 0, 0);
}

void ReportSaverRunning(BOOL running) {
  BOOL dummy = FALSE;
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running, &dummy, 0);
}

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      ++g.timerTicks;
      if (g.preview) InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_PAINT:
      g.scene->PluginPreview();
      break;
    case WM_MOUSEMOVE: {
      const int x = LOWORD(lParam), y = HIWORD(lParam);
      if (x != g.lastX || y != g.lastY) {
        g.lastX = x;
        g.lastY = y;
        if (++g.mouseMoves > 5 && !g.preview) RequestClose(window);
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (!g.preview && g.timerTicks > 5) RequestClose(window);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (!g.preview) RequestClose(window);
      break;
    case WM_ACTIVATEAPP:
      // Another program took the foreground: the saver is over, as any system saver would be.
      if (!wParam && !g.preview) RequestClose(window);
      break;
    case WM_DISPLAYCHANGE:
      if (!g.preview) CoverOtherMonitors(g.instance, window);
      break;
    case WM_SYSCOMMAND:
      // Windows must not start a second saver or close this one behind the scene's back.
      if (wParam == SC_CLOSE || wParam == SC_SCREENSAVE) return 0;
      break;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      if (!g.preview) {
        g.running = false;
        RemoveMonitorCovers();
        g.scene->PluginDestroy(window);
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        ReportSaverRunning(FALSE);
        KillTimer(window, kTimerId);
      }
      PostQuitMessage(0);
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterSaverClass(HINSTANCE instance, bool preview) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof(wc);
  wc.style = preview ? (CS_HREDRAW | CS_VREDRAW) : 0;
  wc.lpfnWndProc = SaverWindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = kWindowName;
  return RegisterClassExA(&wc) != 0;
}

HWND CreateSaverWindow(HINSTANCE instance, HWND parent, bool preview, bool everyMonitor) {
  if (preview) {
    RECT pane = {};
    GetWindowRect(parent, &pane);
    return CreateWindowExA(0, kWindowName, kWindowName, WS_CHILD | WS_VISIBLE, 0, 0,
                           pane.right - pane.left, pane.bottom - pane.top, parent, nullptr,
                           instance, nullptr);
  }
  if (everyMonitor && GetSystemMetrics(SM_CMONITORS) > 1) {
    return CreateWindowExA(
        0, kWindowName, kWindowName, WS_POPUP | WS_VISIBLE, GetSystemMetrics(SM_XVIRTUALSCREEN),
        GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
        GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr, nullptr, instance, nullptr);
  }
  return CreateWindowExA(0, kWindowName, kWindowName, WS_POPUP | WS_VISIBLE, 0, 0,
                         GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                         nullptr, instance, nullptr);
}

}  // namespace

int RunSaverWindow(HINSTANCE instance, const SceneModule& scene, HWND parent, bool preview,
                   bool everyMonitor) {
  g = SaverState();
  g.instance = instance;
  g.scene = &scene;
  g.preview = preview;

  if (!RegisterSaverClass(instance, preview)) {
    MessageBoxA(nullptr, "[1] Rigistering window class failed!", "ERROR!", MB_ICONWARNING);
    MessageBoxA(parent, "[2] Register screen saver class failed!", "ERROR!", MB_ICONERROR);
    return -1;
  }

  HWND window = CreateSaverWindow(instance, parent, preview, everyMonitor);
  if (!window) {
    MessageBoxA(preview ? parent : nullptr, "[6] Create window failed!", "ERROR!", MB_ICONWARNING);
    MessageBoxA(parent, "[3] Create screen saver application failed!", "ERROR!", MB_ICONERROR);
    return -2;
  }
  g.window = window;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  if (!preview) CoverOtherMonitors(instance, window);

  const bool started = preview ? scene.PluginInitPreview(window) : scene.PluginInit(window);
  if (!started) {
    RemoveMonitorCovers();
    MessageBoxA(parent, preview ? "[5] Preview failed!" : "[4] Initialization screen saver failed!",
                "ERROR!", MB_ICONERROR);
    SendMessageA(window, WM_CLOSE, 0, 0);
    PostQuitMessage(0);
    return -1;
  }

  SetTimer(window, kTimerId, kTimerPeriodMs, nullptr);
  if (!preview) {
    SetCursor(nullptr);
    ReportSaverRunning(TRUE);
  }
  g.running = true;

  MSG msg;
  for (;;) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!GetMessageA(&msg, nullptr, 0, 0)) return 0;  // WM_QUIT
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (preview) {
      // Nothing to draw between timer ticks: sleep until the next message instead of spinning.
      WaitMessage();
    } else if (g.running) {
      scene.PluginExecute();
    }
  }
}
