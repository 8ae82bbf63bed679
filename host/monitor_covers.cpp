// Monitor covers: one top-most, black, cursorless popup per secondary monitor. They never take
// the activation, so the saver window keeps the keyboard and its device keeps its focus window.
#include "monitor_covers.h"

#include <vector>

namespace {

const char kCoverClass[] = "Starvane cover";

// Set before any cover is created, because CreateWindowExA already sends messages to
// CoverWindowProc. While it is null, input gets the default handling.
HWND g_saverWindow = nullptr;
std::vector<HWND> g_covers;

bool IsInputMessage(UINT message) {
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_KEYUP:
      return true;
  }
  return false;
}

// Input goes to the saver window synchronously, so its own close rules decide. That window posts
// WM_CLOSE instead of destroying itself at once, so a cover is not destroyed while still inside
// this call.
LRESULT CALLBACK CoverWindowProc(HWND cover, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsInputMessage(message) && g_saverWindow) {
    if (message != WM_KEYDOWN && message != WM_KEYUP) {
      POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      MapWindowPoints(cover, g_saverWindow, &at, 1);
      // With the saver at x = 0 and a cover at x = -1920, cover point (100, 50) becomes (-1820,
      // 50); the low word then holds 63716.
      lParam = MAKELPARAM(at.x, at.y);
    }
    SendMessageA(g_saverWindow, message, wParam, lParam);
    return 0;
  }
  switch (message) {
    case WM_MOUSEACTIVATE:
      // Refuses the activation but keeps the click, which still arrives as a button message and is
      // forwarded.
      return MA_NOACTIVATE;
    case WM_SETCURSOR:
      SetCursor(nullptr);
      return TRUE;
    case WM_SYSCOMMAND:
      if (wParam == SC_CLOSE || wParam == SC_SCREENSAVE) return 0;
      break;
  }
  return DefWindowProcA(cover, message, wParam, lParam);
}

bool RegisterCoverClass(HINSTANCE instance) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof(wc);
  // A display change covers the monitors again in the same process, and registering the class a
  // second time would fail.
  if (GetClassInfoExA(instance, kCoverClass, &wc)) return true;
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = CoverWindowProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kCoverClass;
  return RegisterClassExA(&wc) != 0;
}

struct MonitorList {
  RECT shown;  // the saver window's place on the desktop
  std::vector<RECT> others;
};

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
  auto* list = reinterpret_cast<MonitorList*>(param);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  // TRUE continues the enumeration, so one unreadable monitor does not leave the later ones
  // uncovered.
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  RECT overlap;
  // A monitor that shows part of the saver window (a mirror of the primary screen, one that the
  // window lies across) must keep showing the scene.
  if (!(info.dwFlags & MONITORINFOF_PRIMARY) &&
      !IntersectRect(&overlap, &info.rcMonitor, &list->shown)) {
    // Rectangles that only touch do not intersect: with the saver on 0..1920, a monitor starting
    // at 1920 is covered.
    list->others.push_back(info.rcMonitor);
  }
  return TRUE;
}

}  // namespace

int CoverOtherMonitors(HINSTANCE instance, HWND saverWindow) {
  RemoveMonitorCovers();
  if (!RegisterCoverClass(instance)) return 0;
  g_saverWindow = saverWindow;

  MonitorList monitors;
  if (!GetWindowRect(saverWindow, &monitors.shown))
    monitors.shown = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));

  for (const RECT& r : monitors.others) {
    HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kCoverClass,
                                 "", WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                 saverWindow, nullptr, instance, nullptr);
    if (!cover) continue;
    // The window was created hidden; this shows it without activating it.
    SetWindowPos(cover, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Paints the black now, since the scene's start-up follows before the message loop runs.
    UpdateWindow(cover);
    g_covers.push_back(cover);
  }
  return static_cast<int>(g_covers.size());
}

void RemoveMonitorCovers() {
  for (HWND cover : g_covers) {
    // Destroying the saver window also destroys the covers it owns, so a handle may already be
    // gone.
    if (IsWindow(cover)) DestroyWindow(cover);
  }
  g_covers.clear();
}
