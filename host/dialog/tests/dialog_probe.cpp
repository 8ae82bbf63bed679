// Drives the real Starvane.scr for the settings-dialog tests: starts it, waits for its settings
// dialog (reading and dismissing "ERROR!" boxes on the way), then runs the steps given on the
// command line and prints what it sees, one fact per line, for the test script to compare.
//
//   dialog_probe <program> <arguments> <step>...
//   steps: open          wait for the dialog; prints "box=<text>" per box met, then "open"
//          dump          prints the caption and every control's text, state and list entries
//          click:<id>    BM_CLICK on a button (the dialog gets its notification)
//          select:<id>:<n>  CB_SETCURSEL plus the CBN_SELCHANGE a user's pick would send
//          altf4         Alt+F4 typed on the keyboard with the dialog in front
//          key:<vk>      the key (a virtual-key code) typed with the dialog in front
//          exit          waits for the program to end; prints "exit=<code>"
//          saver         waits for the saver window; prints its rectangle, then closes it by a key
//          manifest      prints the DPI settings of the program's manifest
//          template      prints dialog resource 1000 of the program file as compiled
//          utf8          prints the texts that follow in UTF-8 instead of the ANSI code page
//          fit           per static text, check box and radio button: the width of its text in
//                        the control's font against the room its client rectangle leaves
//                        ("fit <id> text=<px> room=<px> ok" or "... cut")
#include <windows.h>
#include <commctrl.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "sv_driver.h"

namespace {

const DWORD kWaitMs = 15000;
const char kBoxCaption[] = "ERROR!";

// The controls in the order of the template.
const int kControls[] = {1015, 1016, 1001, 1008, 1010, 1009, 1002, 1011, 1012, 1013,
                         1014, 1017, 1018, 1019, 1020, 1006, 1005, 1003, 1004};

svtest::Process g_program;
HWND g_dialog = nullptr;

[[noreturn]] void Fail(const char* what) {
  printf("fail=%s\n", what);
  fflush(stdout);
  exit(2);
}

// Texts are printed as they are, with line breaks written as \n.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

// Texts are printed in the ANSI code page, or in UTF-8 after the step "utf8".
UINT g_textCodePage = CP_ACP;

std::string WindowText(HWND window) {
  wchar_t wide[512] = {};
  char text[1024] = {};
  SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(wide));
  WideCharToMultiByte(g_textCodePage, 0, wide, -1, text, sizeof text, nullptr, nullptr);
  return text;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The awareness the system gives a window: 0 unaware, 1 system, 2 per monitor (-1 unknown).
int WindowAwareness(HWND window) {
  using GetWindowContext = HANDLE(WINAPI*)(HWND);
  using GetAwareness = int(WINAPI*)(HANDLE);
  HMODULE user = GetModuleHandleA("user32.dll");
  auto getContext = reinterpret_cast<GetWindowContext>(
      reinterpret_cast<void*>(GetProcAddress(user, "GetWindowDpiAwarenessContext")));
  auto getAwareness = reinterpret_cast<GetAwareness>(
      reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
  if (!getContext || !getAwareness) return -1;
  return getAwareness(getContext(window));
}

// This driver measures in physical pixels, whatever the program under test does. (Wine makes
// every process per-monitor aware from the start; Windows needs the call.)
void BecomePerMonitorAware() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  using GetContext = HANDLE(WINAPI*)();
  using GetAwareness = int(WINAPI*)(HANDLE);
  HMODULE user = GetModuleHandleA("user32.dll");
  auto set = reinterpret_cast<SetContext>(
      reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDpiAwarenessContext")));
  auto get = reinterpret_cast<GetContext>(
      reinterpret_cast<void*>(GetProcAddress(user, "GetThreadDpiAwarenessContext")));
  auto awareness = reinterpret_cast<GetAwareness>(
      reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
  if (!set || !get || !awareness) Fail("no DPI awareness functions");
  set(reinterpret_cast<HANDLE>(-4)) || set(reinterpret_cast<HANDLE>(-3));
  if (awareness(get()) != 2) Fail("driver cannot become per-monitor DPI aware");
}

struct Found {
  DWORD pid;
  HWND dialog = nullptr;
  HWND box = nullptr;
};

BOOL CALLBACK FindTopLevel(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<Found*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != found->pid || ClassOf(window) != "#32770" || !IsWindowVisible(window)) return TRUE;
  if (GetDlgItem(window, 1003) && GetDlgItem(window, 1016)) {
    found->dialog = window;
  } else if (WindowText(window) == kBoxCaption) {
    found->box = window;
  }
  return TRUE;
}

void Open() {
  const DWORD end = GetTickCount() + kWaitMs;
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    Found found{g_program.pid};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&found));
    if (found.box) {
      svtest::MessageBoxInfo box;
      svtest::WaitForMessageBox(g_program.pid, kBoxCaption, kWaitMs, &box);
      printf("box=%s owner=%s\n", Escaped(box.text).c_str(), box.owner ? "yes" : "none");
      svtest::DismissMessageBox(box.window);
      // Wait for the box to go before looking again.
      for (int i = 0; i < 250 && IsWindow(box.window); ++i) svtest::Pump(20);
      continue;
    }
    if (found.dialog) {
      g_dialog = found.dialog;
      printf("open\n");
      return;
    }
    if (!g_program.Running()) Fail("program ended before its dialog opened");
    svtest::Pump(20);
  }
  Fail("no settings dialog");
}

void DumpList(int id, HWND list) {
  std::string items;
  int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // Asked in UTF-16 and converted here: under Wine the narrow form of this message does not
    // survive the trip to a Unicode control of another process.
    wchar_t wide[256] = {};
    char text[512] = {};
    if (SendMessageW(list, CB_GETLBTEXTLEN, i, 0) < 256) {
      SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide));
    }
    WideCharToMultiByte(g_textCodePage, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    if (i) items += '|';
    items += text;
  }
  printf("%d list enabled=%d sel=%d count=%d items=%s\n", id, IsWindowEnabled(list) ? 1 : 0,
         static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0)), count, items.c_str());
}

void Dump() {
  if (!g_dialog) Fail("dump before open");
  printf("caption=%s\n", WindowText(g_dialog).c_str());
  printf("awareness=%d\n", WindowAwareness(g_dialog));
  for (int id : kControls) {
    HWND control = GetDlgItem(g_dialog, id);
    if (!control) {
      printf("%d missing\n", id);
      continue;
    }
    if (ClassOf(control) == "ComboBox") {
      DumpList(id, control);
      continue;
    }
    LONG style = GetWindowLongA(control, GWL_STYLE) & 0x0F;
    bool checkable =
        ClassOf(control) == "Button" && (style == BS_AUTOCHECKBOX || style == BS_AUTORADIOBUTTON);
    printf("%d enabled=%d", id, IsWindowEnabled(control) ? 1 : 0);
    if (checkable) {
      printf(" checked=%d", static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0)));
    }
    printf(" text=%s\n", WindowText(control).c_str());
  }
  // Version 6 of the common controls knows CB_GETMINVISIBLE (30 entries by default).
  printf("minvisible=%d\n",
         static_cast<int>(SendDlgItemMessageA(g_dialog, 1002, CB_GETMINVISIBLE, 0, 0)));
}

void Click(int id) {
  HWND control = GetDlgItem(g_dialog, id);
  if (!control) Fail("no such button");
  SendMessageA(control, BM_CLICK, 0, 0);
}

void SelectEntry(int id, int index) {
  HWND list = GetDlgItem(g_dialog, id);
  if (!list) Fail("no such list");
  SendMessageA(list, CB_SETCURSEL, index, 0);
  SendMessageA(g_dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void Key(WORD vk, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

void BringDialogToFront() {
  SetForegroundWindow(g_dialog);
  for (int i = 0; i < 50 && GetForegroundWindow() != g_dialog; ++i) svtest::Pump(20);
  if (GetForegroundWindow() != g_dialog) Fail("dialog not in front");
}

void TypeKey(WORD vk) {
  BringDialogToFront();
  Key(vk, false);
  Key(vk, true);
}

void AltF4() {
  BringDialogToFront();
  Key(VK_MENU, false);
  Key(VK_F4, false);
  Key(VK_F4, true);
  Key(VK_MENU, true);
}

void WaitExit() {
  int code = 0;
  if (!svtest::WaitExit(g_program, kWaitMs, &code)) Fail("program did not end");
  printf("exit=%d\n", code);
}

// The full-screen saver window, measured in physical pixels, then closed with a key.
void Saver() {
  HWND saver = svtest::WaitForWindow(g_program.pid, "Starvane RM", nullptr, kWaitMs);
  if (!saver) Fail("no saver window");
  svtest::Pump(200);
  RECT r = {};
  GetWindowRect(saver, &r);
  using GetDpi = UINT(WINAPI*)();
  auto systemDpi = reinterpret_cast<GetDpi>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForSystem")));
  printf("saver=%ld,%ld,%ldx%ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  printf("screen=%dx%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  printf("system-dpi=%u\n", systemDpi ? systemDpi() : 0u);
  printf("saver-awareness=%d\n", WindowAwareness(saver));
  PostMessageA(saver, WM_KEYDOWN, VK_SPACE, 0);
}

// Whether each label's text fits its control on one line: the text's extent in the template's
// font (Verdana, 8 points) against the client rectangle, less the box and its gap for a check box
// or radio button.
void Fit() {
  if (!g_dialog) Fail("fit before open");
  const int box = GetSystemMetrics(SM_CXMENUCHECK) + 2 * GetSystemMetrics(SM_CXEDGE);
  for (int id : kControls) {
    HWND control = GetDlgItem(g_dialog, id);
    if (!control) continue;
    const LONG kind = GetWindowLongA(control, GWL_STYLE) & 0x0F;
    const bool label = ClassOf(control) == "Static";
    const bool checkable =
        ClassOf(control) == "Button" && (kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON);
    if (!label && !checkable) continue;
    wchar_t text[512] = {};
    const int length =
        static_cast<int>(SendMessageW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text)));
    // The template's font, made here: a font handle of the dialog's process is not ours to use.
    HDC dc = GetDC(control);
    HFONT font = CreateFontW(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL,
                             FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Verdana");
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent = {};
    GetTextExtentPoint32W(dc, text, length, &extent);
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(control, dc);
    RECT client = {};
    GetClientRect(control, &client);
    const int room = client.right - client.left - (checkable ? box : 0);
    printf("fit %d text=%ld room=%d %s\n", id, extent.cx, room, extent.cx <= room ? "ok" : "cut");
  }
}

// The DPI settings that the program's own manifest declares, as the system's activation-context
// parser reads them (Wine makes every process per-monitor aware anyway, so the running program
// alone cannot show that the manifest does).
void Manifest(const char* program) {
  ACTCTXA request = {};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = program;
  request.lpResourceName = MAKEINTRESOURCEA(1);
  HANDLE context = CreateActCtxA(&request);
  if (context == INVALID_HANDLE_VALUE) Fail("no manifest in the program");
  const wchar_t* names[][2] = {
      {L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"},
      {L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"},
  };
  for (auto& name : names) {
    wchar_t value[128] = {};
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, context, name[0], name[1], value, 128, &written)) value[0] = 0;
    printf("manifest-%ls=%ls\n", name[1], value);
  }
  ReleaseActCtx(context);
}

const char* const kClasses[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};

// Reads a dialog template field that is either empty, an ordinal (0xFFFF, n) or a string.
const WORD* ReadNameOrOrdinal(const WORD* p, std::string& out) {
  out.clear();
  if (*p == 0x0000) return p + 1;
  if (*p == 0xFFFF) {
    WORD ordinal = p[1];
    out = ordinal >= 0x80 && ordinal <= 0x85 ? kClasses[ordinal - 0x80]
                                             : "#" + std::to_string(ordinal);
    return p + 2;
  }
  for (; *p; ++p) out += static_cast<char>(*p < 0x80 ? *p : '?');
  for (const char* name : kClasses) {  // a class given by name: one spelling for all compilers
    if (_stricmp(out.c_str(), name) == 0) out = name;
  }
  return p + 1;
}

// Prints dialog resource 1000 of the program file as compiled: header, font, every item.
void Template(const char* program) {
  HMODULE file = LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HRSRC found = file ? FindResourceA(file, MAKEINTRESOURCEA(1000), MAKEINTRESOURCEA(5)) : nullptr;
  const BYTE* base =
      found ? static_cast<const BYTE*>(LockResource(LoadResource(file, found))) : nullptr;
  if (!base) Fail("no dialog resource 1000");
  const WORD* p = reinterpret_cast<const WORD*>(base);
  if (p[0] != 1 || p[1] != 0xFFFF) Fail("dialog 1000 is not an extended template");
  DWORD exStyle, style;
  memcpy(&exStyle, base + 8, 4);
  memcpy(&style, base + 12, 4);
  WORD count;
  short box[4];
  memcpy(&count, base + 16, 2);
  memcpy(box, base + 18, 8);
  std::string menu, windowClass, caption, font;
  p = ReadNameOrOrdinal(reinterpret_cast<const WORD*>(base + 26), menu);
  p = ReadNameOrOrdinal(p, windowClass);
  p = ReadNameOrOrdinal(p, caption);
  WORD points = 0;
  if (style & DS_SETFONT) {
    points = p[0];
    p = ReadNameOrOrdinal(p + 3, font);  // after point size, weight, italic and charset
  }
  printf("template style=%08lx exstyle=%08lx box=%d,%d,%dx%d items=%u font=%u,%s caption=%s\n",
         style, exStyle, box[0], box[1], box[2], box[3], count, points, font.c_str(),
         caption.c_str());
  for (WORD i = 0; i < count; ++i) {
    const BYTE* item = reinterpret_cast<const BYTE*>((reinterpret_cast<uintptr_t>(p) + 3) &
                                                     ~static_cast<uintptr_t>(3));
    DWORD itemExStyle, itemStyle, id;
    short rect[4];
    memcpy(&itemExStyle, item + 4, 4);
    memcpy(&itemStyle, item + 8, 4);
    memcpy(rect, item + 12, 8);
    memcpy(&id, item + 20, 4);
    std::string itemClass, text;
    p = ReadNameOrOrdinal(reinterpret_cast<const WORD*>(item + 24), itemClass);
    p = ReadNameOrOrdinal(p, text);
    p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p + 1) + *p);  // extra data
    printf("item %lu %s style=%08lx exstyle=%08lx at=%d,%d,%dx%d text=%s\n", id, itemClass.c_str(),
           itemStyle, itemExStyle, rect[0], rect[1], rect[2], rect[3], text.c_str());
  }
  FreeLibrary(file);
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 3) {
    fprintf(stderr, "usage: dialog_probe <program> <arguments> <step>...\n");
    return 2;
  }
  BecomePerMonitorAware();
  if (!svtest::Launch(argv[1], argv[2], g_program)) Fail("cannot start the program");
  for (int i = 3; i < argc; ++i) {
    std::string step = argv[i];
    int id = 0, index = 0;
    if (step == "open")
      Open();
    else if (step == "dump")
      Dump();
    else if (sscanf(step.c_str(), "click:%d", &id) == 1)
      Click(id);
    else if (sscanf(step.c_str(), "select:%d:%d", &id, &index) == 2)
      SelectEntry(id, index);
    else if (step == "altf4")
      AltF4();
    else if (sscanf(step.c_str(), "key:%d", &id) == 1)
      TypeKey(static_cast<WORD>(id));
    else if (step == "exit")
      WaitExit();
    else if (step == "saver")
      Saver();
    else if (step == "manifest")
      Manifest(argv[1]);
    else if (step == "template")
      Template(argv[1]);
    else if (step == "fit")
      Fit();
    else if (step == "utf8")
      g_textCodePage = CP_UTF8;
    else
      Fail("unknown step");
  }
  return 0;
}
