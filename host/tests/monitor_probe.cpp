// Drives the monitor tests: lists the monitors, puts an ordinary window on every secondary one,
// finds the saver's monitor covers and moves or clicks the real pointer over them. Prints one
// fact per line for the test script.
//
//   monitor_probe <step>...
//   steps: monitors         "monitor x,y,WxH primary=0|1" per monitor
//          place            a white window over every secondary monitor ("placed x,y,WxH")
//          until:<file>     keeps the windows until the file exists (at most two minutes)
//          covers:<n>       waits for n visible covers; "cover x,y,WxH topmost=0|1" each
//          walk:<x>,<y>,<n> the pointer to n distinct points from (x, y) rightwards
//          click:<x>,<y>    the pointer to (x, y) and a left click there
//          cursor           "cursor=0|1": whether a cursor is shown to the user
//          refresh          the display settings applied again: the system reads the monitors
//                           anew and tells every window (WM_DISPLAYCHANGE); "refresh=<result>"
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

const char kCoverClass[] = "Starvane cover";

[[noreturn]] void Fail(const char* what) {
  printf("fail=%s\n", what);
  fflush(stdout);
  exit(2);
}

void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

void PrintRect(const char* what, const RECT& r, const char* extra = "") {
  printf("%s %ld,%ld,%ldx%ld%s\n", what, r.left, r.top, r.right - r.left, r.bottom - r.top, extra);
}

struct Monitor {
  RECT rect;
  bool primary;
};

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info)) {
    reinterpret_cast<std::vector<Monitor>*>(param)->push_back(
        {info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

std::vector<Monitor> Monitors() {
  std::vector<Monitor> list;
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&list));
  return list;
}

void Place() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "monitor probe window";
  if (!RegisterClassA(&wc)) Fail("cannot register the window class");
  for (const Monitor& m : Monitors()) {
    if (m.primary) continue;
    const RECT& r = m.rect;
    HWND w = CreateWindowExA(0, wc.lpszClassName, "ordinary window", WS_POPUP | WS_VISIBLE, r.left,
                             r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                             wc.hInstance, nullptr);
    if (!w) Fail("cannot place a window");
    UpdateWindow(w);
    PrintRect("placed", r);
  }
  Pump(300);
}

void Until(const char* file) {
  for (int i = 0; i < 2400; ++i) {
    if (GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES) return;
    Pump(50);
  }
  Fail("stop file never came");
}

struct CoverList {
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectCover(HWND window, LPARAM param) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (strcmp(name, kCoverClass) == 0 && IsWindowVisible(window)) {
    reinterpret_cast<CoverList*>(param)->windows.push_back(window);
  }
  return TRUE;
}

void Covers(int wanted) {
  CoverList covers;
  for (int i = 0; i < 1500; ++i) {
    covers.windows.clear();
    EnumWindows(CollectCover, reinterpret_cast<LPARAM>(&covers));
    if (static_cast<int>(covers.windows.size()) == wanted) break;
    Pump(20);
  }
  for (HWND w : covers.windows) {
    RECT r = {};
    GetWindowRect(w, &r);
    const bool topmost = (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    PrintRect("cover", r, topmost ? " topmost=1" : " topmost=0");
  }
  printf("covers=%d\n", static_cast<int>(covers.windows.size()));
}

void MoveTo(int x, int y) {
  const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN), vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int vw = GetSystemMetrics(SM_CXVIRTUALSCREEN), vh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = static_cast<LONG>((x - vx) * 65535LL / (vw - 1));
  input.mi.dy = static_cast<LONG>((y - vy) * 65535LL / (vh - 1));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
  SendInput(1, &input, sizeof input);
}

// Returns once the thread of window has taken every input message queued before the call: a
// sent message is handled when that thread next looks at its queue, so after two of them it has
// looked once more after the input. (Unread pointer moves would merge into one.)
void WaitUntilTaken(HWND window) {
  DWORD_PTR result = 0;
  for (int i = 0; i < 2; ++i) {
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
  }
}

void Walk(int x, int y, int n) {
  HWND under = WindowFromPoint(POINT{x, y});
  for (int i = 0; i < n; ++i) {
    MoveTo(x + 4 * i, y);
    if (under) WaitUntilTaken(under);
    Pump(20);
  }
}

void Click(int x, int y) {
  MoveTo(x, y);
  Pump(60);
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof input[0]);
  Pump(60);
}

void Cursor() {
  CURSORINFO info = {};
  info.cbSize = sizeof info;
  if (!GetCursorInfo(&info)) Fail("no cursor information");
  printf("cursor=%d\n", (info.flags & CURSOR_SHOWING) && info.hCursor ? 1 : 0);
}

// The primary's current mode set again, with CDS_RESET so that it is applied even unchanged.
// (Going back to the registry's modes fails once a monitor of them is gone.)
void Refresh() {
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) Fail("no current mode");
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  printf("refresh=%ld\n", ChangeDisplaySettingsExA(nullptr, &mode, nullptr, CDS_RESET, nullptr));
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  for (int i = 1; i < argc; ++i) {
    const std::string step = argv[i];
    int n = 0, x = 0, y = 0;
    if (step == "monitors") {
      for (const Monitor& m : Monitors()) {
        PrintRect("monitor", m.rect, m.primary ? " primary=1" : " primary=0");
      }
    } else if (step == "place") {
      Place();
    } else if (step.rfind("until:", 0) == 0) {
      Until(step.c_str() + 6);
    } else if (sscanf(step.c_str(), "covers:%d", &n) == 1) {
      Covers(n);
    } else if (sscanf(step.c_str(), "walk:%d,%d,%d", &x, &y, &n) == 3) {
      Walk(x, y, n);
    } else if (sscanf(step.c_str(), "click:%d,%d", &x, &y) == 2) {
      Click(x, y);
    } else if (step == "cursor") {
      Cursor();
    } else if (step == "refresh") {
      Refresh();
    } else {
      Fail("unknown step");
    }
  }
  return 0;
}
