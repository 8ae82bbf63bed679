// Test driver for end-to-end tests under Wine: starts programs with a timeout, finds their
// windows and message boxes, reads and dismisses boxes, prepares install folders and the
// saver's registry keys. Everything waits with a deadline and pumps the caller's messages (a
// window that another process creates as our child blocks until we do).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace svtest {

struct Process {
  HANDLE handle = nullptr;
  DWORD pid = 0;
  ~Process();
  bool Running() const;
};

// Starts program with the given arguments in folder cwd (empty: the program's folder).
bool Launch(const std::string& program, const std::string& args, Process& out,
            const std::string& cwd = "");
// Waits for the process to end, pumping messages; on timeout kills it and returns false.
bool WaitExit(Process& p, DWORD timeoutMs, int* exitCode);
// Pumps this thread's messages for ms milliseconds.
void Pump(DWORD ms);

// A top-level window of process pid with the class name (nullptr: any), waiting up to timeoutMs.
HWND WaitForWindow(DWORD pid, const char* className, const char* title, DWORD timeoutMs);

struct MessageBoxInfo {
  HWND window = nullptr;
  HWND owner = nullptr;
  std::string caption;
  std::string text;
};
// Waits for a message box of process pid with the given caption and reads its text.
bool WaitForMessageBox(DWORD pid, const char* caption, DWORD timeoutMs, MessageBoxInfo* info);
// Presses the box's default button.
void DismissMessageBox(HWND box);  // and waits until it is gone (a box of another process)

// The recording test scene's "calls.log" in folder (empty when missing), as lines.
std::vector<std::string> ReadLines(const std::string& path);
// Waits until a line starting with prefix appears in the file.
bool WaitForLine(const std::string& path, const std::string& prefix, DWORD timeoutMs);
bool HasLinePrefix(const std::vector<std::string>& lines, const std::string& prefix);
int CountLinePrefix(const std::vector<std::string>& lines, const std::string& prefix);

// Install folders made by tests: the real Starvane.scr, runtime DLLs and lang.xml from the build's
// install folder, plus the given scene module as SVan.ssp (empty: none).
std::string MakeInstallFolder(const std::string& folder, const std::string& sceneModule);
std::string DistDir();     // the build's install folder (Windows path)
std::string TestBinDir();  // the test binaries (Windows path)
bool CopyTree(const std::string& from, const std::string& to);
void RemoveTree(const std::string& folder);

// HKCU\Software\Korvath\Starvane Nimbus: install folder (default value) and the "Sets" values.
// The install folder a process changes is put back as it was when the process exits.
void SetInstallFolder(const std::string& folder);   // in the ANSI code page
void SetInstallFolder(const std::wstring& folder);  // any script
void DeleteInstallFolderValue();
void ClearSettings();
void SetSetting(const char* name, DWORD value);
bool GetSetting(const char* name, DWORD* value);

}  // namespace svtest
