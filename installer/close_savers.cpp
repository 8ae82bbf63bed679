// close-savers.exe: run by the setup program and the uninstaller before they touch the install
// folder. Finds the running programs of that folder (a process whose image is in it: the saver,
// a preview, the settings dialog; or a screen saver elsewhere with a module loaded from it: a
// copy of Starvane.scr that runs its scene), ends them the way the system does and waits.
//
//   close-savers <install folder> [<seconds to wait>]
//
// The saver ends on WM_CLOSE; a preview ends with its pane, here with its window closed; the
// settings dialog and a message box close as Cancel does (nothing is saved). Such a process with
// none of these windows is given a moment to show one, and is then left
// alone: its files are the installer's to handle (replaced or removed at the next start).
// Exit code: 0 when none of them runs any more, 1 when some still run, 2 for a bad command line.
#include <windows.h>
#include <tlhelp32.h>

#include <set>
#include <string>
#include <vector>

namespace {

const wchar_t kSaverClass[] = L"Starvane RM";
const wchar_t kDialogClass[] = L"#32770";
const DWORD kPollMs = 100;
const DWORD kNoWindowGraceMs = 3000;  // a saver that is starting shows its window before this

// The folder as a full path with one trailing backslash, for prefix comparison.
std::wstring FolderPrefix(const wchar_t* folder) {
  wchar_t full[MAX_PATH];
  DWORD n = GetFullPathNameW(folder, MAX_PATH, full, nullptr);
  if (n == 0 || n >= MAX_PATH) return std::wstring();
  std::wstring prefix(full, n);
  while (!prefix.empty() && (prefix.back() == L'\\' || prefix.back() == L'/')) prefix.pop_back();
  if (prefix.size() < 3) return std::wstring();  // never a drive's root
  return prefix + L'\\';
}

// Case-insensitive, as the file system compares names.
bool StartsWith(const wchar_t* path, const std::wstring& prefix) {
  const int length = lstrlenW(path);
  if (length < static_cast<int>(prefix.size())) return false;
  return CompareStringOrdinal(path, static_cast<int>(prefix.size()), prefix.c_str(),
                              static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}

// A screen saver program (".scr"): the only kind that runs the folder's scene from elsewhere
// (a copy of Starvane.scr in the system folder).
bool IsScreenSaver(const wchar_t* image) {
  const int length = lstrlenW(image);
  return length > 4 && CompareStringOrdinal(image + length - 4, 4, L".scr", 4, TRUE) == CSTR_EQUAL;
}

// True when the process's image lies in the folder, or when it is a screen saver with one of its
// modules there. Only such a saver's module list is read: that means reading the process's
// memory, which every other program is spared.
bool UsesFolder(DWORD pid, const std::wstring& prefix) {
  wchar_t image[MAX_PATH * 2] = {};
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return false;
  DWORD size = MAX_PATH * 2;
  const bool named = QueryFullProcessImageNameW(process, 0, image, &size) != 0;
  CloseHandle(process);
  if (!named) return false;
  if (StartsWith(image, prefix)) return true;
  if (!IsScreenSaver(image)) return false;
  HANDLE modules = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, pid);
  if (modules == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  MODULEENTRY32W module = {};
  module.dwSize = sizeof module;
  for (BOOL more = Module32FirstW(modules, &module); more && !found;
       more = Module32NextW(modules, &module)) {
    found = StartsWith(module.szExePath, prefix);
  }
  CloseHandle(modules);
  return found;
}

// The processes of the folder, except this one and the installer that started it.
std::set<DWORD> FolderProcesses(const std::wstring& prefix) {
  std::set<DWORD> found;
  const DWORD self = GetCurrentProcessId();
  DWORD parent = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  std::vector<PROCESSENTRY32W> all;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == self) parent = entry.th32ParentProcessID;
    all.push_back(entry);
  }
  CloseHandle(snapshot);
  for (const PROCESSENTRY32W& p : all) {
    if (p.th32ProcessID == self || p.th32ProcessID == parent || p.th32ProcessID == 0) continue;
    if (UsesFolder(p.th32ProcessID, prefix)) found.insert(p.th32ProcessID);
  }
  return found;
}

struct WindowSearch {
  const std::set<DWORD>* pids;
  std::vector<std::pair<HWND, DWORD>> found;  // windows to close, with their process
};

bool IsClass(HWND window, const wchar_t* name) {
  wchar_t cls[64] = {};
  GetClassNameW(window, cls, 64);
  return lstrcmpW(cls, name) == 0;
}

DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

// A preview's window is a child of another program's pane.
BOOL CALLBACK FindChild(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  const DWORD pid = ProcessOf(window);
  if (search->pids->count(pid) && IsClass(window, kSaverClass))
    search->found.emplace_back(window, pid);
  return TRUE;
}

BOOL CALLBACK FindTopLevel(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  const DWORD pid = ProcessOf(window);
  if (search->pids->count(pid) && (IsClass(window, kSaverClass) || IsClass(window, kDialogClass))) {
    search->found.emplace_back(window, pid);
  } else if (!search->pids->count(pid)) {
    EnumChildWindows(window, FindChild, param);
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 3) return 2;
  const std::wstring prefix = FolderPrefix(argv[1]);
  if (prefix.empty()) return 2;
  const DWORD waitMs = argc == 3 ? static_cast<DWORD>(_wtoi(argv[2])) * 1000 : 20000;

  const DWORD start = GetTickCount();
  std::set<HWND> asked;     // windows sent WM_CLOSE (each once)
  std::set<DWORD> closing;  // processes asked to end
  for (;;) {
    std::set<DWORD> running = FolderProcesses(prefix);
    WindowSearch search{&running, {}};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
    for (const auto& w : search.found) {
      if (asked.insert(w.first).second) PostMessageW(w.first, WM_CLOSE, 0, 0);
      closing.insert(w.second);
    }
    const DWORD elapsed = GetTickCount() - start;
    // Past the grace, a process without a window of ours is no longer waited for.
    bool waiting = false;
    for (DWORD pid : running) waiting = waiting || closing.count(pid) || elapsed < kNoWindowGraceMs;
    if (!waiting) return running.empty() ? 0 : 1;
    if (elapsed >= waitMs) return 1;
    Sleep(kPollMs);
  }
}
