// Test driver: processes, windows, message boxes, install folders and registry for e2e tests.
#include "sv_driver.h"

#include "sv_test_paths.h"

#include <shellapi.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>

namespace svtest {

namespace {

// These paths are spelled out apart from the macros in saver_settings.h; a change there has to be
// made here too.
const char kProductKey[] = "Software\\Korvath\\Starvane Nimbus";
const char kSetsKey[] = "Software\\Korvath\\Starvane Nimbus\\Sets";

// Travels through EnumWindows as its LPARAM: the first three fields are the search, found is the
// answer. A null class name or title matches any.
struct FindContext {
  DWORD pid;
  const char* className;
  const char* title;
  HWND found;
};

// Returning TRUE moves on to the next window and FALSE ends the search, so the first match wins.
BOOL CALLBACK FindProc(HWND window, LPARAM param) {
  auto* ctx = reinterpret_cast<FindContext*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != ctx->pid) return TRUE;
  char cls[128] = {}, title[256] = {};
  GetClassNameA(window, cls, sizeof(cls));
  GetWindowTextA(window, title, sizeof(title));
  if (ctx->className && strcmp(cls, ctx->className) != 0) return TRUE;
  if (ctx->title && strcmp(title, ctx->title) != 0) return TRUE;
  ctx->found = window;
  return FALSE;
}

// Keeps the first static control that has text; one without text, such as an icon's, is passed
// over.
BOOL CALLBACK BoxTextProc(HWND child, LPARAM param) {
  char cls[64] = {};
  GetClassNameA(child, cls, sizeof(cls));
  if (_stricmp(cls, "Static") != 0) return TRUE;
  auto* info = reinterpret_cast<MessageBoxInfo*>(param);
  char text[1024] = {};
  GetWindowTextA(child, text, sizeof(text));
  if (text[0] && info->text.empty()) info->text = text;
  return TRUE;
}

}  // namespace

// Owns the handle. A process still running is ended with code 99, the same code WaitExit uses
// after a timeout.
Process::~Process() {
  if (handle) {
    if (Running()) TerminateProcess(handle, 99);
    CloseHandle(handle);
  }
}

// A wait of zero milliseconds only asks for the state and does not block.
bool Process::Running() const { return handle && WaitForSingleObject(handle, 0) == WAIT_TIMEOUT; }

// The program is quoted so that a path with spaces stays one argument. On success out owns the
// process handle and its destructor will end the process, so pass in an empty Process that
// outlives the test's use of it.
bool Launch(const std::string& program, const std::string& args, Process& out,
            const std::string& cwd) {
  std::string cmd = "\"" + program + "\"";
  if (!args.empty()) cmd += " " + args;
  std::vector<char> buf(cmd.begin(), cmd.end());
  buf.push_back('\0');
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(program.c_str(), buf.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      cwd.empty() ? nullptr : cwd.c_str(), &si, &pi))
    return false;
  CloseHandle(pi.hThread);
  out.handle = pi.hProcess;
  out.pid = pi.dwProcessId;
  return true;
}

// Handles this thread's messages for the given time; with 0 it empties the queue once and returns.
void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    const DWORD now = GetTickCount();
    // The signed difference survives the wrap of the tick counter: with end 0x10 and now
    // 0xFFFFFFF0, end - now is 0x20, so 32 ms are left.
    if (static_cast<LONG>(end - now) <= 0) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
  }
}

// Dispatches messages while it waits, so windows of the test process keep answering. On timeout
// the process is killed, the result is false and exitCode stays untouched.
bool WaitExit(Process& p, DWORD timeoutMs, int* exitCode) {
  const DWORD end = GetTickCount() + timeoutMs;
  for (;;) {
    const DWORD now = GetTickCount();
    const LONG left = static_cast<LONG>(end - now);
    // With one handle, WAIT_OBJECT_0 means the process has ended and WAIT_OBJECT_0 + 1 that
    // messages have arrived. Past the deadline the wait is 0, which still gives the handle one
    // last look.
    DWORD r = MsgWaitForMultipleObjects(1, &p.handle, FALSE, left > 0 ? left : 0, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(p.handle, &code);
      if (exitCode) *exitCode = static_cast<int>(code);
      return true;
    }
    if (r == WAIT_OBJECT_0 + 1) {
      Pump(0);
      continue;
    }
    TerminateProcess(p.handle, 99);
    // TerminateProcess returns before the process is gone, and until then its files may still be
    // in use.
    WaitForSingleObject(p.handle, 5000);
    return false;
  }
}

// Looks at least once, even with a timeout of 0, then about every 20 ms.
HWND WaitForWindow(DWORD pid, const char* className, const char* title, DWORD timeoutMs) {
  const DWORD end = GetTickCount() + timeoutMs;
  do {
    FindContext ctx = {pid, className, title, nullptr};
    EnumWindows(FindProc, reinterpret_cast<LPARAM>(&ctx));
    if (ctx.found) return ctx.found;
    Pump(20);
  } while (static_cast<LONG>(end - GetTickCount()) > 0);
  return nullptr;
}

bool WaitForMessageBox(DWORD pid, const char* caption, DWORD timeoutMs, MessageBoxInfo* info) {
  // "#32770" is the Windows class of dialog boxes, which message boxes share; the caption tells
  // them apart.
  HWND box = WaitForWindow(pid, "#32770", caption, timeoutMs);
  if (!box) return false;
  MessageBoxInfo got;
  got.window = box;
  got.owner = GetWindow(box, GW_OWNER);
  got.caption = caption;
  // Give the box a moment to create its controls.
  for (int i = 0; i < 50 && got.text.empty(); ++i) {
    // Up to 50 rounds with 20 ms between them, about one second. If no text turns up the box still
    // counts as found, with its text empty.
    EnumChildWindows(box, BoxTextProc, reinterpret_cast<LPARAM>(&got));
    if (got.text.empty()) Pump(20);
  }
  if (info) *info = got;
  return true;
}

void DismissMessageBox(HWND box) {
  // Has the effect of a click on OK. Posting does not wait for the box to handle it.
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  // Returns once the box is gone, so that a wait for the program's next box cannot find this one
  // again on a busy machine. A box of this process is left to the caller's own message loop.
  DWORD pid = 0;
  GetWindowThreadProcessId(box, &pid);
  if (pid == GetCurrentProcessId()) return;
  // Gives up after ten seconds, so a box that stays open does not hang the test.
  for (const DWORD start = GetTickCount(); IsWindow(box) && GetTickCount() - start < 10000;)
    Sleep(10);
}

// A file that cannot be opened gives no lines, which lets WaitForLine poll for a file that does
// not exist yet.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool HasLinePrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  return CountLinePrefix(lines, prefix) > 0;
}

// A line shorter than the prefix does not match; an empty prefix matches every line.
int CountLinePrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const auto& l : lines)
    if (l.compare(0, prefix.size(), prefix) == 0) ++n;
  return n;
}

// Reads the whole file again on each round, so a line written before the call counts as well.
bool WaitForLine(const std::string& path, const std::string& prefix, DWORD timeoutMs) {
  const DWORD end = GetTickCount() + timeoutMs;
  do {
    if (HasLinePrefix(ReadLines(path), prefix)) return true;
    Pump(20);
  } while (static_cast<LONG>(end - GetTickCount()) > 0);
  return false;
}

std::string DistDir() { return DistPath(); }
std::string TestBinDir() { return TestBinPath(); }

bool CopyTree(const std::string& from, const std::string& to) {
  // Double-zero-terminated lists for the shell's file operation.
  std::string src = from + "\\*";
  src.push_back('\0');
  std::string dst = to;
  dst.push_back('\0');
  // The result is ignored because the folder may exist already.
  CreateDirectoryA(to.c_str(), nullptr);
  SHFILEOPSTRUCTA op = {};
  op.wFunc = FO_COPY;
  op.pFrom = src.c_str();
  op.pTo = dst.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI | FOF_SILENT;
  return SHFileOperationA(&op) == 0;
}

void RemoveTree(const std::string& folder) {
  std::string src = folder;
  src.push_back('\0');
  SHFILEOPSTRUCTA op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = src.c_str();
  // Without FOF_ALLOWUNDO the files are deleted for good, not moved to the recycle bin. A missing
  // folder fails without a message box.
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  SHFileOperationA(&op);
}

std::string MakeInstallFolder(const std::string& folder, const std::string& sceneModule) {
  // Clears what an earlier run left, so that an old scene module cannot stay behind when none is
  // asked for.
  RemoveTree(folder);
  // Creates the missing parent folders too, and needs a full path for that.
  SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
  const std::string dist = DistDir();
  for (const char* f :
       {"Starvane.scr", "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll", "lang.xml"})
    CopyFileA((dist + "\\" + f).c_str(), (folder + "\\" + f).c_str(), FALSE);
  // The module gets the name SVan.ssp whatever its source is called; an empty argument makes an
  // install without one.
  if (!sceneModule.empty()) CopyFileA(sceneModule.c_str(), (folder + "\\SVan.ssp").c_str(), FALSE);
  return folder;
}

namespace {

// The install-folder value as the process found it. A test that changes it leaves the prefix as
// it was when the process ends, so a later test in the same prefix sees the real install.
bool installFolderSaved = false;
// Tells RestoreInstallFolder whether to write the old text back or to delete the value.
bool installFolderExisted = false;
wchar_t installFolderBefore[MAX_PATH] = {};

void WriteInstallFolder(const wchar_t* folder) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  // The size is in bytes and includes the terminator: four characters make (4 + 1) * 2 = 10.
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder),
                 static_cast<DWORD>((wcslen(folder) + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

void RestoreInstallFolder() {
  if (installFolderExisted) {
    WriteInstallFolder(installFolderBefore);
    return;
  }
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, nullptr);
  RegCloseKey(key);
}

// Has to run before the first change. The flag keeps a later call from saving a test's own folder
// as the original.
void SaveInstallFolderOnce() {
  if (installFolderSaved) return;
  installFolderSaved = true;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    // One character is held back, so the zeroed last element ends the text even if the stored
    // value has no terminator.
    DWORD type = 0, size = sizeof installFolderBefore - sizeof(wchar_t);
    installFolderExisted =
        RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(installFolderBefore),
                         &size) == ERROR_SUCCESS &&
        type == REG_SZ;
    installFolderBefore[MAX_PATH - 1] = L'\0';
    RegCloseKey(key);
  }
  // Registered even when there was no key, so that a value made by a test is removed again. It
  // runs at a normal exit, not when the process is terminated.
  atexit(RestoreInstallFolder);
}

}  // namespace

// Takes text in the ANSI code page; a folder with characters outside it needs the wide overload.
void SetInstallFolder(const std::string& folder) {
  SaveInstallFolderOnce();
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                 static_cast<DWORD>(folder.size() + 1));
  RegCloseKey(key);
}

void SetInstallFolder(const std::wstring& folder) {
  SaveInstallFolderOnce();
  WriteInstallFolder(folder.c_str());
}

// Without the key there is no value to delete, so a failed open needs no handling.
void DeleteInstallFolderValue() {
  SaveInstallFolderOnce();
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, nullptr);
  RegCloseKey(key);
}

// Unlike the install folder, the settings are not put back at exit.
void ClearSettings() { RegDeleteKeyA(HKEY_CURRENT_USER, kSetsKey); }

// Takes values outside the ranges too: 0xFFFFFFFF for iRes is read as -1, which the scene turns
// into 3.
void SetSetting(const char* name, DWORD value) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kSetsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
}

// False when the key or value is missing or the type is not REG_DWORD; use *value only after true.
bool GetSetting(const char* name, DWORD* value) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSetsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD size = sizeof(*value), type = 0;
  LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return r == ERROR_SUCCESS && type == REG_DWORD;
}

}  // namespace svtest
