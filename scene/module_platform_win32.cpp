// module_platform_win32.cpp - the scene module's system calls on Windows.
#include "module_platform.h"

// Answers the scene's questions from the screen metrics, a resolution table and the monitor list,
// keeping no state between calls. ListMonitorViews passes a search record on its own stack through
// EnumDisplayMonitors to AddMonitorView, which is safe because the enumeration finishes before it
// returns.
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

namespace {
struct MonitorSearch {
  RECT window;
  std::vector<SceneView>* views;
};

// Each monitor's part of the window; the primary one goes first.
BOOL CALLBACK AddMonitorView(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
  auto* search = reinterpret_cast<MonitorSearch*>(param);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  RECT part;
  // A monitor the window doesn't touch is skipped; TRUE keeps the enumeration going.
  if (!GetMonitorInfoA(monitor, &info) || !IntersectRect(&part, &info.rcMonitor, &search->window))
    return TRUE;
  // Desktop coordinates can be negative: with the window's left at -1920, a monitor starting at 0
  // gets x = 0 - (-1920) = 1920.
  const SceneView view = {part.left - search->window.left, part.top - search->window.top,
                          part.right - part.left, part.bottom - part.top};
  auto& views = *search->views;
  views.insert(info.dwFlags & MONITORINFOF_PRIMARY ? views.begin() : views.end(), view);
  return TRUE;
}
}  // namespace

bool ListMonitorViews(SceneWindow window, std::vector<SceneView>& views, int& width, int& height) {
  MonitorSearch search = {{}, &views};
  if (!GetWindowRect(window, &search.window)) return false;
  std::vector<SceneView> found;
  // Collected apart from the caller's list, which therefore stays untouched when fewer than two
  // monitors overlap the window.
  search.views = &found;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitorView, reinterpret_cast<LPARAM>(&search));
  if (found.size() < 2) return false;
  views.swap(found);
  width = search.window.right - search.window.left;
  height = search.window.bottom - search.window.top;
  return true;
}

bool HasDirect3D9() { return true; }
