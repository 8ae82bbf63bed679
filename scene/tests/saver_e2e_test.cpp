// End to end: the real Starvane.scr from the installed prefix (tools/wine-env install), in
// saver mode on both back ends. What a user sees: the picture on the screen, the log, the
// close on a key, the exit code; and with a test sprite set, the stars forming its picture.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sv_driver.h"
#include "test_data.h"

using namespace scenetest;

namespace {

const char kProductKey[] = "Software\\Korvath\\Starvane Nimbus";

std::string InstalledFolder() {
  char folder[MAX_PATH] = {};
  DWORD size = sizeof folder;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
  DWORD type = 0;
  LONG r = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(folder), &size);
  RegCloseKey(key);
  return r == ERROR_SUCCESS ? folder : "";
}

// Runs the saver from folder with the back end iMod; returns the screenshots taken at the given
// seconds after its start-up ended (the log's last step; the refresh-rate search alone takes
// some 20 s under Wine), then closes it with a key.
struct SaverRun {
  bool started = false;
  int exitCode = -1;
  bool exited = false;
  std::vector<Capture> shots;
  std::string log;
};

SaverRun RunSaver(const std::string& folder, DWORD iMod, std::vector<double> seconds) {
  SaverRun run;
  svtest::ClearSettings();
  svtest::SetSetting("iMod", iMod);
  DeleteFileA((folder + "\\log.htm").c_str());  // a log of an earlier run says nothing
  svtest::Process p;
  if (!svtest::Launch(folder + "\\Starvane.scr", "/s", p, folder)) return run;
  HWND window = svtest::WaitForWindow(p.pid, "Starvane RM", nullptr, 20000);  // the host's
  run.started = window != nullptr;
  if (!window) {
    svtest::WaitExit(p, 1000, &run.exitCode);
    return run;
  }
  const std::string logPath = folder + "\\log.htm";
  const DWORD deadline = GetTickCount() + 120000;
  while (ReadAll(logPath).find("Reset timer") == std::string::npos && GetTickCount() < deadline &&
         p.Running())
    svtest::Pump(200);
  run.started = ReadAll(logPath).find("Reset timer") != std::string::npos;
  const DWORD start = GetTickCount();
  for (double s : seconds) {
    DWORD at = static_cast<DWORD>(s * 1000);
    DWORD now = GetTickCount() - start;
    if (at > now) svtest::Pump(at - now);
    run.shots.push_back(CaptureScreen());
  }
  PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
  run.exited = svtest::WaitExit(p, 15000, &run.exitCode);
  run.log = ReadAll(folder + "\\log.htm");
  return run;
}

class SaverEndToEnd : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    installed_ = InstalledFolder();
    ASSERT_FALSE(installed_.empty()) << "no installed prefix: run tools/wine-env install";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((installed_ + "\\Starvane.scr").c_str()));
  }
  void TearDown() override {
    svtest::SetInstallFolder(installed_);
    svtest::ClearSettings();
  }
  std::string installed_;
};

TEST_P(SaverEndToEnd, RunsWithTheDataSetAndClosesOnAKey) {
  SaverRun run = RunSaver(installed_, GetParam(), {4.0});
  ASSERT_TRUE(run.started);
  ASSERT_EQ(1u, run.shots.size());
  const Capture& shot = run.shots[0];
  shot.Save(std::string("svan_e2e_data_set_") + (GetParam() == 0 ? "d3d9" : "gl"));
  EXPECT_GT(shot.MeanBrightness(0, 0, shot.width, shot.height), 5.0);
  EXPECT_GT(shot.DistinctColours(), 200);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(0, run.exitCode);
  // Every step logged and done; the tail written by PluginDestroy.
  const std::string& log = run.log;
  EXPECT_NE(std::string::npos,
            log.find(GetParam() == 0 ? "(Mode: 2)  Done<br />\r\n" : "(Mode: 1)  Done<br />\r\n"));
  EXPECT_EQ(std::string::npos, log.find("FAILED"));
  for (const char* step :
       {"Load SkyBox", "Load fogs", "Load planets", "Load clouds", "Load sound track"}) {
    size_t at = log.find(step);
    ASSERT_NE(std::string::npos, at) << step;
    size_t end = log.find("\r\n", at);
    EXPECT_EQ("OK<br />", log.substr(end - 8, 8)) << step;
  }
  EXPECT_NE(std::string::npos, log.find("Init particles... OK<br />\r\nOK<br />\r\n"));
  EXPECT_NE(std::string::npos, log.find("Reset timer<br />\r\n"));
  const std::string tail = "</font>\r\n</body></html>\r\n";
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(tail, log.substr(log.size() - tail.size()));
}

TEST_P(SaverEndToEnd, StarsFormTheSpriteSetPicture) {
  // The installed saver with the small test data set, whose sprite-set pictures are all lit on
  // the left half only.
  std::string folder = ScratchFolder("e2e");
  ASSERT_TRUE(svtest::CopyTree(installed_, folder));
  ASSERT_TRUE(MakeDataFolder(folder));
  svtest::SetInstallFolder(folder);
  // 3 s: scatter phase; 38 s: the end of the first picture phase (5..40 s).
  SaverRun run = RunSaver(folder, GetParam(), {3.0, 38.0});
  ASSERT_TRUE(run.started);
  ASSERT_EQ(2u, run.shots.size());
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_NE(std::string::npos, run.log.find("</body></html>")) << folder;
  const Capture& scatter = run.shots[0];
  const Capture& picture = run.shots[1];
  const int cx = picture.width / 2, cy = picture.height / 2;
  // The camera looks at the picture's centre, from 50 to about 200 units away: the lit half
  // covers some 60 to 260 pixels on one side of the centre (which side depends on the view,
  // not on the picture), while the other side shows free stars only. The stars packed into the
  // picture are white; the test sky's faces are coloured and, seen at some angles, as bright
  // on average as the picture's side, so white pixels are counted, not brightness.
  auto Sides = [&](const Capture& c, int* left, int* right) {
    *left = c.WhitePixels(cx - 300, cy - 30, cx - 2, cy + 30, 200);
    *right = c.WhitePixels(cx + 2, cy - 30, cx + 300, cy + 30, 200);
  };
  int l0, r0, l1, r1;
  Sides(scatter, &l0, &r0);
  Sides(picture, &l1, &r1);
  const int lit = std::max(l1, r1), dark = std::min(l1, r1);
  EXPECT_GT(lit, 1500) << "left " << l1 << " right " << r1;
  EXPECT_GT(lit, 8 * dark) << "left " << l1 << " right " << r1;
  EXPECT_GT(lit, 8 * std::max(l0, r0) + 1000) << "scatter left " << l0 << " right " << r0;
  EXPECT_NE(std::string::npos, run.log.find("Load sprites \xAB"
                                            "data\\res_med.usf\xBB"));
  picture.Save(std::string("svan_e2e_picture_") + (GetParam() == 0 ? "d3d9" : "gl"));
  scatter.Save(std::string("svan_e2e_scatter_") + (GetParam() == 0 ? "d3d9" : "gl"));
  if (!HasFailure()) RemoveFolder(folder);  // kept for a look otherwise
}

// Preview mode across processes (what Display Properties does): the saver makes its child in
// our pane. Under Wine its pixels do not reach the screen (the module test reads them in its
// own process); here: a pane too narrow gives the host's box, a 16 x 16 pane runs until the
// pane goes away.
TEST(SaverPreview, PaneSizeDecidesAndThePreviewEndsWithItsPane) {
  const std::string folder = InstalledFolder();
  ASSERT_FALSE(folder.empty()) << "no installed prefix: run tools/wine-env install";
  struct Case {
    int w, h;
    bool fails;
  } cases[] = {{15, 100, true}, {16, 16, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    HWND pane = CreateWindowExA(0, "STATIC", "pane", WS_POPUP | WS_VISIBLE, 50, 50, c.w, c.h,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, pane);
    char args[64];
    snprintf(args, sizeof args, "/p %llu",
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pane)));
    svtest::Process p;
    ASSERT_TRUE(svtest::Launch(folder + "\\Starvane.scr", args, p, folder));
    svtest::MessageBoxInfo box;
    const bool boxShown = svtest::WaitForMessageBox(p.pid, "ERROR!", c.fails ? 20000 : 4000, &box);
    EXPECT_EQ(c.fails, boxShown) << box.text;
    int exitCode = -1;
    if (boxShown) {
      EXPECT_EQ("[5] Preview failed!", box.text);
      svtest::DismissMessageBox(box.window);
    } else {
      EXPECT_TRUE(p.Running());  // the preview runs as long as its pane
      DestroyWindow(pane);
      pane = nullptr;
    }
    EXPECT_TRUE(svtest::WaitExit(p, 15000, &exitCode));
    if (pane) DestroyWindow(pane);
  }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, SaverEndToEnd, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return i.param == 0 ? "Direct3D9" : "OpenGL";
                         });

}  // namespace
