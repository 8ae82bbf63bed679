// The real Starvane.scr, started from an install folder with a test scene module that records
// every call it gets: run modes, binding failures, the saver window's close rules, preview.
#include <gtest/gtest.h>

#include <string>

#include "sv_driver.h"

namespace {

using namespace svtest;

const DWORD kWait = 15000;

std::string SceneModule(const std::string& name) {
  return TestBinDir() + "\\scenes\\" + name + ".ssp";
}

// The install-folder value as it was before the test (another test's installed saver may be
// named there), put back when the test ends.
class SavedInstallFolder {
 public:
  SavedInstallFolder() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvath\\Starvane Nimbus", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
      return;
    }
    char folder[MAX_PATH] = {};
    DWORD size = sizeof folder - 1, type = 0;
    had_ = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(folder), &size) ==
               ERROR_SUCCESS &&
           type == REG_SZ;
    RegCloseKey(key);
    if (had_) folder_ = folder;
  }
  ~SavedInstallFolder() {
    if (had_) {
      SetInstallFolder(folder_);
    } else {
      DeleteInstallFolderValue();
    }
  }

 private:
  bool had_ = false;
  std::string folder_;
};

class Host : public ::testing::Test {
 protected:
  // Every install gets a folder of its own: a saver that has just ended may still hold its
  // files for a moment, so a folder is never emptied and refilled for the next run.
  void Install(const std::string& scene, const std::string& folder = "") {
    const std::string place = !folder.empty()
                                  ? folder
                                  : "C:\\svtest\\host-" + std::to_string(GetCurrentProcessId()) +
                                        "-" + std::to_string(++installs_);
    folder_ = MakeInstallFolder(place, scene.empty() ? "" : SceneModule(scene));
    SetInstallFolder(folder_);
    ClearSettings();
    if (folder.empty()) madeFolders_.push_back(folder_);
  }
  bool Start(const std::string& args) {
    // Started from another folder: the host must make the install folder current itself.
    return Launch(folder_ + "\\Starvane.scr", args, proc_, "C:\\");
  }
  std::vector<std::string> Calls() const { return ReadLines(folder_ + "\\calls.log"); }
  bool WaitCall(const std::string& prefix, DWORD ms = kWait) const {
    return WaitForLine(folder_ + "\\calls.log", prefix, ms);
  }
  int Exit(DWORD ms = kWait) {
    int code = 12345;
    EXPECT_TRUE(WaitExit(proc_, ms, &code)) << "did not end in time";
    return code;
  }
  HWND SaverWindow() { return WaitForWindow(proc_.pid, "Starvane RM", "Starvane RM", kWait); }
  // Saver running and drawing frames.
  HWND StartSaver() {
    EXPECT_TRUE(Start("/s"));
    EXPECT_TRUE(WaitCall("PluginExecute first"));
    HWND w = SaverWindow();
    EXPECT_NE(w, nullptr);
    return w;
  }
  bool StillRunningAfter(DWORD ms) {
    Pump(ms);
    return proc_.Running();
  }
  void TearDown() override {
    if (proc_.Running()) TerminateProcess(proc_.handle, 1);
    int code = 0;
    if (proc_.handle) WaitExit(proc_, kWait, &code);
    for (const std::string& f : madeFolders_) RemoveTree(f);
  }

  int installs_ = 0;
  std::vector<std::string> madeFolders_;
  SavedInstallFolder savedInstallFolder_;
  std::string folder_;
  Process proc_;
};

TEST_F(Host, SaverSwitchesStartTheFullScreenSaver) {
  for (const char* args : {"/s", "/S", "/sfoo"}) {
    SCOPED_TRACE(args);
    Install("scene_recording");
    ASSERT_TRUE(Start(args));
    ASSERT_TRUE(WaitCall("PluginExecute first"));
    HWND w = SaverWindow();
    ASSERT_NE(w, nullptr);
    PostMessageA(w, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(Exit(), 0);
    const auto calls = Calls();
    const std::string screen = std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "," +
                               std::to_string(GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(HasLinePrefix(calls,
                              "PluginInit class=Starvane RM title=Starvane RM style=94000000 "
                              "parent=0 rect=0,0," +
                                  screen + " visible=1"));
    // Cursor hidden and the saver reported running while frames are drawn.
    EXPECT_TRUE(HasLinePrefix(calls, "PluginExecute first cursor=0 saverRunning=1"));
    EXPECT_TRUE(HasLinePrefix(calls, "PluginDestroy"));
    // Restored before the process ended.
    EXPECT_TRUE(HasLinePrefix(calls, "detach exit"));
    EXPECT_TRUE(HasLinePrefix(calls, "detach exit")
                    ? calls.back().find("cursor=1 saverRunning=0") != std::string::npos
                    : false)
        << calls.back();
    EXPECT_FALSE(HasLinePrefix(calls, "PluginInitPreview"));
  }
}

TEST_F(Host, ModesThatShowNothing) {
  for (const char* args : {"", "/a", "/A", "/x"}) {
    SCOPED_TRACE(args);
    Install("scene_recording");
    ASSERT_TRUE(Start(args));
    EXPECT_EQ(Exit(), 0);
    const auto calls = Calls();
    ASSERT_FALSE(calls.empty()) << "module not loaded";
    EXPECT_EQ(calls.front(), "attach");
    EXPECT_FALSE(HasLinePrefix(calls, "Plugin"));
  }
}

TEST_F(Host, SettingsSwitchOpensTheDialogWithTheOwnerGiven) {
  // An owner window of this process; "/c:<hwnd>" and "/C <hwnd>" give it as the owner.
  HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  const std::string id = std::to_string(reinterpret_cast<intptr_t>(owner));
  struct Case {
    std::string args;
    HWND owner;
  };
  for (const Case& c : {Case{"/c", nullptr}, Case{"/c:" + id, owner}, Case{"/C " + id, owner}}) {
    SCOPED_TRACE(c.args);
    Install("scene_recording");
    ASSERT_TRUE(Start(c.args));
    HWND dialog = WaitForWindow(proc_.pid, "#32770", nullptr, kWait);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), c.owner);
    PostMessageA(dialog, WM_CLOSE, 0, 0);  // as Alt+F4 does
    EXPECT_EQ(Exit(), 0);
    EXPECT_FALSE(HasLinePrefix(Calls(), "Plugin"));
  }
  DestroyWindow(owner);
}

TEST_F(Host, MissingExportsAreReportedAndTheModuleUnloaded) {
  struct Case {
    const char* scene;
    const char* text;
  };
  const Case cases[] = {
      {"scene_no_PluginInit", "[7] Wrong module type!"},
      {"scene_no_PluginExecute", "[8] Execute module procedure not found!"},
      {"scene_no_PluginDestroy", "[9] Destroy module procedure not found!"},
      {"scene_no_PluginInitPreview", "[10] Preview initialization procedure not found!"},
      {"scene_no_PluginPreview", "[11] Preview procedure not found!"},
  };
  for (const Case& c : cases) {
    for (const char* args : {"/s", "/c"}) {
      SCOPED_TRACE(std::string(c.scene) + " " + args);
      Install(c.scene);
      ASSERT_TRUE(Start(args));
      MessageBoxInfo box;
      ASSERT_TRUE(WaitForMessageBox(proc_.pid, "ERROR!", kWait, &box));
      EXPECT_EQ(box.text, c.text);
      EXPECT_EQ(box.owner, nullptr);
      // Unloaded before the box was shown.
      const auto calls = Calls();
      ASSERT_FALSE(calls.empty());
      EXPECT_EQ(calls.back().rfind("detach unload", 0), 0u) << calls.back();
      DismissMessageBox(box.window);
      EXPECT_EQ(Exit(), -1);
      EXPECT_FALSE(HasLinePrefix(Calls(), "Plugin"));
    }
  }
}

TEST_F(Host, NoModuleOrNoInstallFolder) {
  Install("");  // install folder without SVan.ssp
  ASSERT_TRUE(Start("/s"));
  MessageBoxInfo box;
  ASSERT_TRUE(WaitForMessageBox(proc_.pid, "ERROR!", kWait, &box));
  EXPECT_EQ(box.text, "[-1] No module!");
  DismissMessageBox(box.window);
  EXPECT_EQ(Exit(), -1);

  Install("scene_recording");
  DeleteInstallFolderValue();
  ASSERT_TRUE(Start("/c"));
  ASSERT_TRUE(WaitForMessageBox(proc_.pid, "ERROR!", kWait, &box));
  EXPECT_EQ(box.text, "[-1] No module!");
  DismissMessageBox(box.window);
  EXPECT_EQ(Exit(), -1);
}

// An install folder of six characters is "corrupt" (quit posted: the saver loop ends before its
// first frame); seven characters pass.
TEST_F(Host, InstallFolderLengthCheck) {
  Install("scene_recording", "C:\\sv6");
  ASSERT_EQ(folder_.size(), 6u);
  ASSERT_TRUE(Start("/s"));
  MessageBoxInfo box;
  ASSERT_TRUE(WaitForMessageBox(proc_.pid, "Error", kWait, &box));
  EXPECT_EQ(box.text, "Application corrupt!\nReinstall please...");
  DismissMessageBox(box.window);
  EXPECT_EQ(Exit(), 0);
  auto calls = Calls();
  EXPECT_TRUE(HasLinePrefix(calls, "PluginInit "));
  EXPECT_FALSE(HasLinePrefix(calls, "PluginExecute"));

  Install("scene_recording", "C:\\sv07");
  ASSERT_EQ(folder_.size(), 7u);
  HWND w = StartSaver();
  EXPECT_EQ(WaitForWindow(proc_.pid, "#32770", "Error", 300), nullptr);
  PostMessageA(w, WM_KEYUP, 'A', 0);
  EXPECT_EQ(Exit(), 0);
}

TEST_F(Host, SixthDistinctMousePositionCloses) {
  Install("scene_recording");
  HWND w = StartSaver();
  // The walk starts where the real pointer is (the system may report that position once by
  // itself), and the real pointer follows every step, so any move the system adds is a repeat.
  POINT start = {};
  GetCursorPos(&start);
  const auto moveTo = [&](int dx) {
    SetCursorPos(start.x + dx, start.y);
    PostMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(start.x + dx, start.y));
    Pump(30);
  };
  // Five distinct positions, with repeats that do not count.
  for (int dx : {0, 0, 2, 2, 2, 4, 6, 6, 8}) moveTo(dx);
  EXPECT_TRUE(StillRunningAfter(700)) << "closed before the sixth distinct position";
  moveTo(10);
  EXPECT_EQ(Exit(), 0);
  EXPECT_TRUE(HasLinePrefix(Calls(), "PluginDestroy"));
}

TEST_F(Host, ClickClosesOnlyAfterTheSixthTimerTick) {
  Install("scene_recording");
  HWND w = StartSaver();
  const DWORD started = GetTickCount();
  PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  PostMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 1));
  EXPECT_TRUE(StillRunningAfter(300));
  ASSERT_LT(GetTickCount() - started, 1200u) << "too slow to test the early click";
  Pump(1700);  // past six ticks of 250 ms
  PostMessageA(w, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(1, 1));
  EXPECT_EQ(Exit(), 0);
}

TEST_F(Host, InputThatDoesNotClose) {
  Install("scene_recording");
  HWND w = StartSaver();
  Pump(1700);  // buttons would close from now on
  PostMessageA(w, WM_SYSKEYDOWN, VK_MENU, 1 | (1 << 29));
  PostMessageA(w, WM_SYSKEYUP, VK_MENU, 1 | (1u << 29) | (1u << 30) | (1u << 31));
  PostMessageA(w, WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29));  // Alt+F4: becomes SC_CLOSE
  PostMessageA(w, WM_SYSKEYDOWN, VK_F10, 1);
  PostMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(1, 1));
  PostMessageA(w, WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON1, XBUTTON1), MAKELPARAM(1, 1));
  PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
  PostMessageA(w, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  EXPECT_TRUE(StillRunningAfter(800));
  // Only the exact values are swallowed: SC_CLOSE with a low bit set reaches the default
  // procedure, which closes the window like any other system command would act.
  PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE | 1, 0);
  EXPECT_EQ(Exit(), 0);
  EXPECT_TRUE(HasLinePrefix(Calls(), "PluginDestroy"));
}

TEST_F(Host, KeyDownAndKeyUpClose) {
  for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
    Install("scene_recording");
    HWND w = StartSaver();
    PostMessageA(w, message, VK_SPACE, 1);
    EXPECT_EQ(Exit(), 0);
  }
}

// Another program taking the foreground ends the saver; the saver was in front before.
TEST_F(Host, LosingTheForegroundCloses) {
  Install("scene_recording");
  HWND w = StartSaver();
  for (int i = 0; i < 100 && GetForegroundWindow() != w; ++i) Pump(20);
  ASSERT_EQ(GetForegroundWindow(), w) << "the saver never was in front";
  EXPECT_TRUE(StillRunningAfter(500));
  HWND other = CreateWindowExA(0, "STATIC", "other program", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  EXPECT_EQ(Exit(), 0);
  EXPECT_TRUE(HasLinePrefix(Calls(), "PluginDestroy"));
  DestroyWindow(other);
}

TEST_F(Host, FailedStartUpStillShutsTheSceneDown) {
  Install("scene_recording");
  SetEnvironmentVariableA("SV_SCENE_INIT_RESULT", "0");
  ASSERT_TRUE(Start("/s"));
  SetEnvironmentVariableA("SV_SCENE_INIT_RESULT", nullptr);
  MessageBoxInfo box;
  ASSERT_TRUE(WaitForMessageBox(proc_.pid, "ERROR!", kWait, &box));
  EXPECT_EQ(box.text, "[4] Initialization screen saver failed!");
  DismissMessageBox(box.window);
  EXPECT_EQ(Exit(), 0);
  const auto calls = Calls();
  EXPECT_TRUE(HasLinePrefix(calls, "PluginDestroy executes=0"));
  EXPECT_FALSE(HasLinePrefix(calls, "PluginExecute"));
  ASSERT_FALSE(calls.empty());
  EXPECT_NE(calls.back().find("cursor=1 saverRunning=0"), std::string::npos) << calls.back();
}

// A preview pane of this process: the host's child window lives in it.
class Preview : public Host {
 protected:
  void SetUp() override {
    pane_ = CreateWindowExA(0, "STATIC", "pane", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 152, 112,
                            nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(pane_, nullptr);
  }
  void TearDown() override {
    if (IsWindow(pane_)) DestroyWindow(pane_);
    Host::TearDown();
  }
  HWND WaitForChild() {
    const DWORD end = GetTickCount() + kWait;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
      if (HWND c = FindWindowExA(pane_, nullptr, "Starvane RM", "Starvane RM")) return c;
      Pump(20);
    }
    return nullptr;
  }
  std::string Id() const { return std::to_string(reinterpret_cast<intptr_t>(pane_)); }
  HWND pane_ = nullptr;
};

TEST_F(Preview, RepaintsFromTheTimerIgnoresInputAndEndsWithThePane) {
  for (const char* sw : {"/p ", "/l ", "/P "}) {
    SCOPED_TRACE(sw);
    if (!IsWindow(pane_)) SetUp();
    Install("scene_recording");
    ASSERT_TRUE(Start(sw + Id()));
    HWND child = WaitForChild();
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(WaitCall("PluginPreview first"));
    for (int i = 0; i < 8; ++i) PostMessageA(child, WM_MOUSEMOVE, 0, MAKELPARAM(i * 3, i));
    PostMessageA(child, WM_KEYDOWN, 'A', 0);
    PostMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_TRUE(StillRunningAfter(2000));
    DestroyWindow(pane_);
    EXPECT_EQ(Exit(), 0);
    const auto calls = Calls();
    EXPECT_EQ(CountLinePrefix(calls,
                              "PluginInitPreview class=Starvane RM title=Starvane RM "
                              "style=50000000 parent=" +
                                  Id() + " rect="),
              1);
    EXPECT_FALSE(HasLinePrefix(calls, "PluginInit "));
    EXPECT_FALSE(HasLinePrefix(calls, "PluginExecute"));
    EXPECT_FALSE(HasLinePrefix(calls, "PluginDestroy"));
    ASSERT_FALSE(calls.empty());
    // Four paints a second from the timer, besides the first.
    int previews = 0;
    sscanf(calls.back().c_str(), "detach exit executes=%*d previews=%d", &previews);
    EXPECT_GE(previews, 6) << calls.back();
  }
}

// The pane's program (Display Properties) in front, or any other window: the preview stays, also
// when told outright that its program lost the activation.
TEST_F(Preview, LosingTheForegroundDoesNotClose) {
  Install("scene_recording");
  ASSERT_TRUE(Start("/p " + Id()));
  HWND child = WaitForChild();
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(WaitCall("PluginPreview first"));
  HWND other = CreateWindowExA(0, "STATIC", "other program", WS_POPUP | WS_VISIBLE, 200, 0, 50, 50,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(pane_);
  Pump(300);
  SetForegroundWindow(other);
  PostMessageA(child, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_TRUE(StillRunningAfter(1500));
  DestroyWindow(other);
  DestroyWindow(pane_);
  EXPECT_EQ(Exit(), 0);
}

TEST_F(Preview, FailedPreviewAndMissingParent) {
  Install("scene_recording");
  SetEnvironmentVariableA("SV_SCENE_PREVIEW_RESULT", "0");
  ASSERT_TRUE(Start("/p " + Id()));
  SetEnvironmentVariableA("SV_SCENE_PREVIEW_RESULT", nullptr);
  MessageBoxInfo box;
  ASSERT_TRUE(WaitForMessageBox(proc_.pid, "ERROR!", kWait, &box));
  EXPECT_EQ(box.text, "[5] Preview failed!");
  EXPECT_EQ(box.owner, pane_);
  DismissMessageBox(box.window);
  EXPECT_EQ(Exit(), 0);

  // "/p" without a number: no parent, so the child window cannot be created.
  Install("scene_recording");
  ASSERT_TRUE(Start("/p"));
  ASSERT_TRUE(WaitForMessageBox(proc_.pid, "ERROR!", kWait, &box));
  EXPECT_EQ(box.text, "[6] Create window failed!");
  DismissMessageBox(box.window);
  Pump(200);
  ASSERT_TRUE(WaitForMessageBox(proc_.pid, "ERROR!", kWait, &box));
  EXPECT_EQ(box.text, "[3] Create screen saver application failed!");
  DismissMessageBox(box.window);
  EXPECT_EQ(Exit(), 0);
  EXPECT_FALSE(HasLinePrefix(Calls(), "Plugin"));
}

// Process windows of the class "Starvane RM", on the desktop and among the message-only ones.
int SaverWindowsOf(DWORD pid) {
  int count = 0;
  for (HWND parent : {HWND(nullptr), HWND_MESSAGE}) {
    for (HWND w = FindWindowExA(parent, nullptr, "Starvane RM", nullptr); w;
         w = FindWindowExA(parent, w, "Starvane RM", nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner == pid) ++count;
    }
  }
  return count;
}

TEST_F(Preview, PaneThatIsNoUsableWindowIsAnsweredAsAMissingOne) {
  HWND messageOnly = CreateWindowExA(0, "STATIC", "message only", 0, 0, 0, 10, 10, HWND_MESSAGE,
                                     nullptr, nullptr, nullptr);
  ASSERT_NE(messageOnly, nullptr);
  HWND gone = CreateWindowExA(0, "STATIC", "gone", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(gone, nullptr);
  const std::string goneId = std::to_string(reinterpret_cast<intptr_t>(gone));
  DestroyWindow(gone);
  const std::string args[] = {
      "/p -3",  // HWND_MESSAGE
      "/p -1",         "/p 12345",
      "/p 2147483648", "/p " + std::to_string(reinterpret_cast<intptr_t>(messageOnly)),
      "/p " + goneId,
  };
  for (const std::string& a : args) {
    SCOPED_TRACE(a);
    Install("scene_recording");
    ASSERT_TRUE(Start(a));
    MessageBoxInfo box;
    ASSERT_TRUE(WaitForMessageBox(proc_.pid, "ERROR!", kWait, &box));
    EXPECT_EQ(box.text, "[6] Create window failed!");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(SaverWindowsOf(proc_.pid), 0);
    DismissMessageBox(box.window);
    Pump(200);
    ASSERT_TRUE(WaitForMessageBox(proc_.pid, "ERROR!", kWait, &box));
    EXPECT_EQ(box.text, "[3] Create screen saver application failed!");
    EXPECT_EQ(box.owner, nullptr);
    DismissMessageBox(box.window);
    EXPECT_EQ(Exit(3000), 0);
    EXPECT_FALSE(HasLinePrefix(Calls(), "Plugin"));
  }
  DestroyWindow(messageOnly);
}

}  // namespace
