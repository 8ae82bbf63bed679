// engine_win32_test.cpp - the engine library on Windows: VL_Init's box, the memory of the
// process after many loads, and the system calls of engine_test.cpp.
#include <windows.h>

#include <gtest/gtest.h>

#include "VELO.h"
#include "engine_test_platform.h"
#include "test_images.h"

const void* EngineExport(const char* name) {
  HMODULE velo = GetModuleHandleA("VELO.dll");
  return velo ? reinterpret_cast<const void*>(GetProcAddress(velo, name)) : nullptr;
}

std::string EngineLibraryPath() { return WinPath(std::string(SV_DIST_DIR) + "/VELO.dll"); }

bool NoDeviceContext() { return vlEngine.hdc == nullptr; }

namespace {

// VL_Init(true) shows the "DIALOG" box (caption "VELO", no owner) and returns once it is
// closed; a second thread reads and dismisses it.
TEST(EngineNotInitialised, InitWithDialogWaitsForTheBox) {
  struct Seen {
    char text[64] = "";
    bool owned = true;
    bool closedBeforeReturn = false;
  } seen;
  HANDLE driver = CreateThread(
      nullptr, 0,
      [](LPVOID arg) -> DWORD {
        Seen* s = static_cast<Seen*>(arg);
        for (int i = 0; i < 500; ++i, Sleep(20)) {
          HWND box = FindWindowA("#32770", "VELO");
          if (!box) continue;
          GetDlgItemTextA(box, 0xFFFF, s->text, sizeof s->text);
          s->owned = GetWindow(box, GW_OWNER) != nullptr;
          s->closedBeforeReturn = !vlEngine.initialised;
          PostMessageA(box, WM_COMMAND, IDOK, 0);
          return 0;
        }
        return 1;
      },
      &seen, 0, nullptr);
  ASSERT_NE(driver, nullptr);
  VL_Init(true);
  WaitForSingleObject(driver, 15000);
  DWORD found = 1;
  GetExitCodeThread(driver, &found);
  CloseHandle(driver);
  EXPECT_EQ(found, 0u);
  EXPECT_STREQ(seen.text, "DIALOG");
  EXPECT_FALSE(seen.owned);
  EXPECT_TRUE(seen.closedBeforeReturn);  // initialised only after the box
  EXPECT_TRUE(vlEngine.initialised);
}

class EnginePluginsWin32 : public ::testing::Test {
 protected:
  void SetUp() override { VL_Init(false); }
};

// The decoded image belongs to the engine once copied: loading a 4 MB image 150 times must not
// keep 600 MB.
TEST_F(EnginePluginsWin32, TextureLoaderReleasesTheDecodedImage) {
  EnterScratchFolder("texture-release");
  CVL_PLUGINS plugins;
  ASSERT_EQ(plugins.AttachImageImportPlugin(TestRasterPlugin().c_str()), VL_OK);
  ASSERT_TRUE(WriteTestRaster("big.vtr", 1024, 1024, 32, [](int x, int, int) { return x & 0xFF; }));
  VL_PresetMode(0);
  // Committed private memory of the process, from the address space itself.
  auto privateBytes = [] {
    double total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
      if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
      if (region.RegionSize == 0) break;
    }
    return total;
  };
  CVL_TEXTURE texture;
  ASSERT_EQ(texture.LoadFromFile("big.vtr"), VL_ERR_NO_BACKEND);
  const double before = privateBytes();
  ASSERT_GT(before, 0.0);
  for (int i = 0; i < 150; ++i) ASSERT_EQ(texture.LoadFromFile("big.vtr"), VL_ERR_NO_BACKEND);
  EXPECT_LT(privateBytes() - before, 64.0 * 1024 * 1024);
}

}  // namespace
