// End to end on a machine without an audio device (run by no_audio_device_run.sh, whose ALSA
// setup leaves Wine no waveOut device): the installed Starvane.scr with music switched on
// starts, logs the sound step's failure, draws, and ends on a key as usual.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <string>

#include "sv_driver.h"
#include "test_data.h"
#include "saver_settings.h"

using namespace scenetest;

namespace {

// The saver's install folder as the host finds it, "" when there is none.
std::string InstalledFolder() {
  char folder[SV_PATH_CHARS];
  return ReadInstallFolder(SV_PRODUCT_KEY, folder) ? std::string(folder) : std::string();
}

TEST(SaverWithoutAudioDevice, StartsLogsTheSoundStepAndRuns) {
  ASSERT_EQ(0u, waveOutGetNumDevs()) << "this run has an audio device: use no_audio_device_run.sh";
  const std::string folder = InstalledFolder();
  ASSERT_FALSE(folder.empty()) << "no installed prefix: run tools/wine-env install";
  svtest::ClearSettings();
  svtest::SetSetting("iMus", 1);
  const std::string logPath = folder + "\\log.htm";
  DeleteFileA(logPath.c_str());
  svtest::Process p;
  ASSERT_TRUE(svtest::Launch(folder + "\\Starvane.scr", "/s", p, folder));
  HWND window = svtest::WaitForWindow(p.pid, "Starvane RM", nullptr, 20000);
  ASSERT_NE(nullptr, window);
  const DWORD deadline = GetTickCount() + 120000;
  while (ReadAll(logPath).find("Reset timer") == std::string::npos && GetTickCount() < deadline &&
         p.Running())
    svtest::Pump(200);
  const std::string started = ReadAll(logPath);
  EXPECT_NE(std::string::npos,
            started.find("Load sound track... <b><font color=\"RED\">FAILED: 1</font></b><br />\r\n"
                         "<b><font color=\"RED\">no sound device (audio library error 23)"
                         "</font></b><br />\r\n"
                         "Reset timer<br />\r\n"))
      << started;
  // No "[4]" box: the saver runs and draws the scene.
  svtest::MessageBoxInfo box;
  EXPECT_FALSE(svtest::WaitForMessageBox(p.pid, "ERROR!", 3000, &box)) << box.text;
  ASSERT_TRUE(p.Running());
  Capture shot = CaptureScreen();
  shot.Save("svan_no_audio_device");
  EXPECT_GT(shot.MeanBrightness(0, 0, shot.width, shot.height), 5.0);
  EXPECT_GT(shot.DistinctColours(), 200);
  PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
  int exitCode = -1;
  EXPECT_TRUE(svtest::WaitExit(p, 15000, &exitCode));
  EXPECT_EQ(0, exitCode);
  const std::string log = ReadAll(logPath);
  const std::string tail = "</font>\r\n</body></html>\r\n";
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(tail, log.substr(log.size() - tail.size()));
  EXPECT_EQ(1u, [&] {
    size_t n = 0;
    for (size_t at = log.find("FAILED"); at != std::string::npos; at = log.find("FAILED", at + 1))
      ++n;
    return n;
  }());  // the sound step's line is the only failure
  svtest::ClearSettings();
}

}  // namespace
