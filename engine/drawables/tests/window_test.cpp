// CVL_WINDOW under Wine: the arming check, class registration, placement read as x, y, width,
// height, top-most, the hidden cursor of full screen, long names and the final pause.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "VELO.h"

namespace {

// Looks the name up under the executable's own module, the same instance handle the tests pass to
// CreateApp. Windows needs cbSize filled in before the call.
bool ClassRegistered(const char* name) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  return GetClassInfoExA(GetModuleHandleA(nullptr), name, &wc) != 0;
}

// The constructor leaves lpfnWndProc null, so a window procedure has to be set before CreateApp
// can register a usable class.
CVL_WINDOW NewWindow() {
  CVL_WINDOW w;
  w.windowClass.lpfnWndProc = DefWindowProcA;
  return w;
}

// The window goes first because Windows will not unregister a class while a window of it still
// exists. A null handle, as after a failed CreateApp, skips that step.
void Close(CVL_WINDOW& w) {
  if (w.window) DestroyWindow(w.window);
  w.Destroy();
}

// Holds only while nothing in the process has called VL_Init; the tests below call it and do not
// undo it.
TEST(WindowNoEngine, CreateAppBeforeVLInitReturnsOneAndRegistersNothing) {
  CVL_WINDOW w = NewWindow();
  const RECT placement = {0, 0, 320, 240};
  EXPECT_EQ(w.CreateApp("view-before-init", GetModuleHandleA(nullptr), false, placement),
            VL_ERR_NOT_INITIALISED);
  EXPECT_FALSE(ClassRegistered("view-before-init"));
  EXPECT_EQ(w.window, nullptr);
}

TEST(Window, ConstructorFillsTheClass) {
  CVL_WINDOW w;
  // Four 4-byte fields and eight 8-byte pointers or handles: 16 + 64 = 80.
  EXPECT_EQ(w.windowClass.cbSize, 80u);  // sizeof(WNDCLASSEXA) on x64
  EXPECT_EQ(w.windowClass.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW | CS_OWNDC));
  EXPECT_EQ(w.windowClass.hbrBackground, GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(w.windowClass.lpfnWndProc, nullptr);
  EXPECT_EQ(w.windowClass.hCursor, nullptr);
}

TEST(Window, PlacementIsPositionAndSizeAndTheWindowIsTopMost) {
  VL_Init(false);
  CVL_WINDOW w = NewWindow();
  // The last two fields are a size, not edges: the window's right edge lands at 100 + 640 = 740.
  const RECT placement = {100, 50, 640, 480};
  const ULONGLONG start = GetTickCount64();
  ASSERT_EQ(w.CreateApp("view-placement", GetModuleHandleA(nullptr), false, placement), VL_OK);
  // The tick count advances in steps, so a full pause can measure slightly short; 95 leaves some
  // slack.
  EXPECT_GE(GetTickCount64() - start, 95u);  // the final 100 ms pause
  RECT r = {};
  GetWindowRect(w.window, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, 640);
  EXPECT_EQ(r.bottom - r.top, 480);
  EXPECT_TRUE(IsWindowVisible(w.window));
  EXPECT_TRUE(GetWindowLongA(w.window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(GetWindowLongA(w.window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
  // The mask combines several style bits, so it is compared whole; a plain non-zero test would
  // pass with just one of them set.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w.window, GWL_STYLE)) & WS_OVERLAPPEDWINDOW,
            static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
  char title[64] = {};
  GetWindowTextA(w.window, title, sizeof title);
  EXPECT_STREQ(title, "view-placement");
  // ShowCursor returns the new display count, so 1 means it was still 0. The call after it puts
  // the count back for later tests.
  EXPECT_EQ(ShowCursor(TRUE), 1);  // a window does not hide the cursor
  ShowCursor(FALSE);
  Close(w);
  EXPECT_FALSE(ClassRegistered("view-placement"));
}

TEST(Window, SameNameTwiceFailsToRegisterAndDestroyFreesTheName) {
  VL_Init(false);
  CVL_WINDOW first = NewWindow(), second = NewWindow();
  const RECT placement = {0, 0, 200, 100};
  ASSERT_EQ(first.CreateApp("view-twice", GetModuleHandleA(nullptr), false, placement), VL_OK);
  EXPECT_EQ(second.CreateApp("view-twice", GetModuleHandleA(nullptr), false, placement),
            VL_ERR_REGISTER_CLASS);
  Close(first);
  ASSERT_EQ(second.CreateApp("view-twice", GetModuleHandleA(nullptr), false, placement), VL_OK);
  Close(second);
}

TEST(Window, FullScreenIsABorderlessPopupWithTheCursorHidden) {
  VL_Init(false);
  CVL_WINDOW w = NewWindow();
  const RECT placement = {0, 0, 1280, 1024};
  ASSERT_EQ(w.CreateApp("view-full", GetModuleHandleA(nullptr), true, placement), VL_OK);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(w.window, GWL_STYLE));
  // Equality over the three masks proves both that the popup bit is set and that no caption or
  // sizing frame is.
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), static_cast<DWORD>(WS_POPUP));
  EXPECT_FALSE(GetWindowLongA(w.window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_TRUE(GetWindowLongA(w.window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // This query also brings the count back to 0, so the hidden cursor does not leak into later
  // tests.
  EXPECT_EQ(ShowCursor(TRUE), 0);  // CreateApp took the count from 0 to -1
  Close(w);
}

TEST(Window, FailedCreationUnregistersTheClass) {
  VL_Init(false);
  CVL_WINDOW w = NewWindow();
  // Answering FALSE to WM_NCCREATE makes window creation return null after the class has been
  // registered, which reaches the cleanup path.
  w.windowClass.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    return m == WM_NCCREATE ? FALSE : DefWindowProcA(h, m, wp, lp);  // refuse to be created
  };
  const RECT placement = {0, 0, 200, 100};
  EXPECT_EQ(w.CreateApp("view-refused", GetModuleHandleA(nullptr), false, placement),
            VL_ERR_CREATE_WINDOW);
  EXPECT_EQ(w.window, nullptr);
  EXPECT_FALSE(ClassRegistered("view-refused"));
}

TEST(Window, NamesOf128CharactersOrMoreAreCut) {
  VL_Init(false);
  CVL_WINDOW w = NewWindow();
  const std::string longName = "view-" + std::string(300, 'n');
  // 127 characters plus the terminator fill 128 bytes: "view-" and 122 of the 300 n's remain.
  const std::string cut = longName.substr(0, 127);
  const RECT placement = {0, 0, 200, 100};
  ASSERT_EQ(w.CreateApp(longName.c_str(), GetModuleHandleA(nullptr), false, placement), VL_OK);
  EXPECT_EQ(std::string(w.name), cut);
  EXPECT_TRUE(ClassRegistered(cut.c_str()));
  // Larger than the 305-character name, so an uncut title would show up here.
  char title[400] = {};
  GetWindowTextA(w.window, title, sizeof title);
  EXPECT_EQ(std::string(title), cut);
  Close(w);
  EXPECT_FALSE(ClassRegistered(cut.c_str()));
}

}  // namespace

namespace {

// Sends press and release together, so the key ends up; the sleep gives the input time to reach
// the key state.
void PressEscape() {
  INPUT key[2] = {};
  key[0].type = key[1].type = INPUT_KEYBOARD;
  key[0].ki.wVk = key[1].ki.wVk = VK_ESCAPE;
  key[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, key, sizeof(INPUT));
  Sleep(50);
}

TEST(Window, AnEscapePressedBeforeTheWindowIsForgotten) {
  VL_Init(false);
  // The "pressed since the last query" bit: set by a press, cleared by a query.
  PressEscape();
  // Checks the premise first: one query sees the press and clears it, so a fresh press is needed
  // before CreateApp.
  ASSERT_EQ(GetAsyncKeyState(VK_ESCAPE) & 1, 1) << "this Wine keeps no pressed-since bit";
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE) & 1, 0);
  PressEscape();
  CVL_WINDOW w = NewWindow();
  const RECT placement = {0, 0, 200, 100};
  ASSERT_EQ(w.CreateApp("view-escape", GetModuleHandleA(nullptr), false, placement), VL_OK);
  // Compares the whole value, so the key must be up as well as have no remembered press.
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
  Close(w);
}

}  // namespace
