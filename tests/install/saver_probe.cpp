// saver_probe: runs an installed Starvane.scr in one run mode, through the wide functions (its
// folder may be in any script), and prints what it sees, one fact per line in UTF-8.
//
//   saver_probe <Starvane.scr> <mode> [hold]
//   modes: saver     /s: waits for the window and for "Reset timer" in the log of the install
//                    folder ("log=ready"), then ends it with a key
//          preview   /p <pane>: a pane window of this program; waits for the preview's child
//                    window ("preview=child"), then closes the pane as the system does
//          settings  /c: waits for the settings dialog ("caption=..."), then closes it
//   hold: once running, prints "running" and leaves the program to be ended by someone else
//         (an installer), waiting up to two minutes.
//   saver_probe <program> run <command line>: runs any program with exactly that command line
//         (an installer's "/S /D=C:\Some folder", which must not be quoted) and prints its exit
//         code.
//   saver_probe <path> long: prints the path's long form ("long=...").
//   saver_probe <file> lock: holds the file open without sharing delete or write, as another
//         program may (prints "locked"), until "saver_probe - release" runs or two minutes pass.
// Every mode ends with "exit=<code>" or "fail=<reason>". An "ERROR!" box met on the way is
// printed as "box=<text>" and is a failure.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

namespace {

const DWORD kWaitMs = 30000;
const DWORD kHoldMs = 120000;

PROCESS_INFORMATION g_process = {};

std::string Utf8(const std::wstring& text) {
  char out[4096] = {};
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out, sizeof out, nullptr, nullptr);
  return out;
}

[[noreturn]] void Fail(const char* what) {
  printf("fail=%s\n", what);
  if (g_process.hProcess) TerminateProcess(g_process.hProcess, 99);
  ExitProcess(2);
}

void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const LONG left = static_cast<LONG>(end - GetTickCount());
    if (left <= 0) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
  }
}

bool Running() { return WaitForSingleObject(g_process.hProcess, 0) == WAIT_TIMEOUT; }

std::wstring TextOf(HWND window) {
  wchar_t text[1024] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      2000, nullptr);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

struct Search {
  const wchar_t* cls;
  int controlId;  // a dialog must have this control; 0: any window of the class
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK FindWindowOfProcess(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != g_process.dwProcessId || ClassOf(window) != s->cls) return TRUE;
  if (s->controlId && !GetDlgItem(window, s->controlId)) return TRUE;
  if (s->title && TextOf(window) != s->title) return TRUE;
  s->found = window;
  return FALSE;
}

HWND Find(const wchar_t* cls, int controlId = 0, const wchar_t* title = nullptr) {
  Search s{cls, controlId, title, nullptr};
  EnumWindows(FindWindowOfProcess, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// An "ERROR!" box of the program is always a failure: its text is printed.
void CheckNoBox() {
  if (HWND box = Find(L"#32770", 0, L"ERROR!")) {
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (ClassOf(child) == L"Static" && !TextOf(child).empty()) text = TextOf(child);
    }
    printf("box=%s\n", Utf8(text).c_str());
    Fail("error box");
  }
}

// Waits (pumping, watching for boxes) until ready() or the deadline; false at the deadline or
// when the program ended first.
template <typename Ready>
bool WaitFor(Ready ready, DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    CheckNoBox();
    if (ready()) return true;
    if (!Running()) return false;
    Pump(50);
  }
  return false;
}

void Launch(const std::wstring& program, const std::wstring& args) {
  std::wstring command = L"\"" + program + L"\" " + args;
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  if (!CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, L"C:\\",
                      &si, &g_process))
    Fail("cannot start the program");
}

void WaitExit(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  while (Running()) {
    if (static_cast<LONG>(end - GetTickCount()) <= 0) Fail("program did not end");
    CheckNoBox();
    Pump(50);
  }
  DWORD code = 0;
  GetExitCodeProcess(g_process.hProcess, &code);
  printf("exit=%d\n", static_cast<int>(code));
}

// The install folder that the key names: where the saver writes its log, wherever the program is.
std::wstring InstallFolder() {
  wchar_t folder[MAX_PATH] = {};
  DWORD size = sizeof folder;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Korvath\\Starvane Nimbus", nullptr, RRF_RT_REG_SZ,
                   nullptr, folder, &size) != ERROR_SUCCESS)
    Fail("no install folder in the registry");
  return folder;
}

bool LogSays(const std::wstring& log, const char* text) {
  FILE* f = _wfopen(log.c_str(), L"rb");
  if (!f) return false;
  std::string bytes;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  fclose(f);
  return bytes.find(text) != std::string::npos;
}

void Hold() {
  printf("running\n");
  WaitExit(kHoldMs);
}

void Saver(const std::wstring& program, bool hold) {
  const std::wstring log = InstallFolder() + L"\\log.htm";
  DeleteFileW(log.c_str());
  Launch(program, L"/s");
  HWND window = nullptr;
  if (!WaitFor([&] { return (window = Find(L"Starvane RM")) != nullptr; }, kWaitMs))
    Fail("no saver window");
  if (!WaitFor([&] { return LogSays(log, "Reset timer"); }, 90000)) Fail("no start-up in the log");
  printf("log=ready\n");
  Pump(1000);  // a few frames
  CheckNoBox();
  if (hold) return Hold();
  PostMessageW(window, WM_KEYDOWN, VK_SPACE, 0);
  WaitExit(kWaitMs);
}

struct ChildSearch {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindPreviewChild(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<ChildSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != s->pid || ClassOf(window) != L"Starvane RM") return TRUE;
  s->found = window;
  return FALSE;
}

void Preview(const std::wstring& program, bool hold) {
  HWND pane = CreateWindowExW(0, L"STATIC", L"preview pane", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              320, 240, nullptr, nullptr, nullptr, nullptr);
  if (!pane) Fail("no pane");
  Launch(program, L"/p " + std::to_wstring(reinterpret_cast<uintptr_t>(pane)));
  ChildSearch child{g_process.dwProcessId, nullptr};
  if (!WaitFor(
          [&] {
            EnumChildWindows(pane, FindPreviewChild, reinterpret_cast<LPARAM>(&child));
            return child.found != nullptr;
          },
          kWaitMs))
    Fail("no preview window in the pane");
  printf("preview=child\n");
  Pump(1500);  // a few timer ticks: the preview paints and stays
  CheckNoBox();
  if (!Running()) Fail("preview ended by itself");
  if (hold) return Hold();
  DestroyWindow(pane);  // as the Screen Saver page does when it closes
  WaitExit(kWaitMs);
}

void Settings(const std::wstring& program, bool hold) {
  Launch(program, L"/c");
  HWND dialog = nullptr;
  if (!WaitFor([&] { return (dialog = Find(L"#32770", 1003)) != nullptr; }, kWaitMs))
    Fail("no settings dialog");
  Pump(300);
  CheckNoBox();
  printf("caption=%s\n", Utf8(TextOf(dialog)).c_str());
  if (hold) return Hold();
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  WaitExit(kWaitMs);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 3) {
    fprintf(stderr, "usage: saver_probe <Starvane.scr> saver|preview|settings [hold]\n");
    return 2;
  }
  const std::wstring program = argv[1], mode = argv[2];
  const bool hold = argc > 3 && wcscmp(argv[3], L"hold") == 0;
  const wchar_t kReleaseEvent[] = L"Local\\saver_probe release";
  if (mode == L"long") {
    wchar_t path[MAX_PATH * 2] = {};
    if (!GetLongPathNameW(program.c_str(), path, MAX_PATH * 2)) Fail("no such path");
    printf("long=%s\n", Utf8(path).c_str());
  } else if (mode == L"lock") {
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, kReleaseEvent);
    HANDLE file = CreateFileW(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (!release || file == INVALID_HANDLE_VALUE) Fail("cannot open the file");
    printf("locked\n");
    WaitForSingleObject(release, kHoldMs);
    CloseHandle(file);
    printf("released\n");
  } else if (mode == L"release") {
    HANDLE release = OpenEventW(EVENT_MODIFY_STATE, FALSE, kReleaseEvent);
    if (!release || !SetEvent(release)) Fail("no lock to release");
  } else if (mode == L"run" && argc == 4) {
    Launch(program, argv[3]);
    WaitExit(kHoldMs);
  } else if (mode == L"saver") {
    Saver(program, hold);
  } else if (mode == L"preview") {
    Preview(program, hold);
  } else if (mode == L"settings") {
    Settings(program, hold);
  } else {
    Fail("unknown mode");
  }
  return 0;
}
