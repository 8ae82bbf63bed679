// engine_test.cpp - the engine library without a device: its state at load, the mode word, the
// "not initialised" results, the timer on the real clock, the plug-in front end and the
// by-path texture loader (the Windows-only ones in engine_win32_test.cpp). ctest runs every test
// in a process of its own.
#include <gtest/gtest.h>

#include "VELO.h"
#include "engine_test_platform.h"
#include "test_images.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

// Runs first when the whole program runs: nothing has constructed a CVL_GFX yet.
TEST(EngineAtLoad, RecordStartsAllOnesAndEmpty) {
  EXPECT_EQ(VL_GetVersion, 5u);
  EXPECT_EQ(vlEngine.mode, 0xFFFFFFFFu);
  EXPECT_FALSE(vlEngine.initialised);
  EXPECT_EQ(vlEngine.screenWidth, 0);
  EXPECT_EQ(vlEngine.shotCounter, 0);
  EXPECT_EQ(vlEngine.d3d, nullptr);
  EXPECT_TRUE(NoDeviceContext());
  EXPECT_EQ(vlEngine.imageImporters.count, 0);
  EXPECT_EQ(vlEngine.modelImporters.count, 0);
  // The plain names are exported undecorated.
  for (const char* name : {"VL_Init", "VL_PresetMode", "VL_GetVersion"})
    EXPECT_NE(EngineExport(name), nullptr) << name;
  ASSERT_NE(EngineExport("VL_GetVersion"), nullptr);
  EXPECT_EQ(*static_cast<const uint32_t*>(EngineExport("VL_GetVersion")), 5u);
  // With the word all ones an operation takes the OpenGL branch (here without a context).
  CVL_CAMERA camera;
  EXPECT_TRUE(camera.Apply());
}

TEST(EngineNotInitialised, LoadingOperationsReturnOneAndTouchNothing) {
  ASSERT_FALSE(vlEngine.initialised);
  CVL_GFX gfx;
  vlEngine.screenWidth = 11;
  EXPECT_EQ(gfx.Init(VL_NO_WINDOW, VL_MODE_OPENGL, 640, 480, 32, 0, false), VL_ERR_NOT_INITIALISED);
  EXPECT_EQ(vlEngine.mode, 6u);
  EXPECT_EQ(vlEngine.screenWidth, 11);
  EXPECT_TRUE(NoDeviceContext());

  CVL_TEXTURE texture;
  unsigned char texel[4] = {1, 2, 3, 4};
  EXPECT_EQ(texture.Create(texel, 1, 1, false), VL_ERR_NOT_INITIALISED);
  EXPECT_EQ(texture.LoadFromFile("nothing.png"), VL_ERR_NOT_INITIALISED);
  EXPECT_EQ(texture.glTexture, VL_NO_TEXTURE);

  CVL_PLUGINS plugins;
  EXPECT_EQ(plugins.AttachImageImportPlugin(TestRasterPlugin().c_str()), VL_ERR_NOT_INITIALISED);
  EXPECT_EQ(plugins.SearchAndAttachImageImportPlugins("."), VL_ERR_NOT_INITIALISED);
  EXPECT_EQ(plugins.AttachModelImportPlugin(TestRasterPlugin().c_str()), VL_ERR_NOT_INITIALISED);
  EXPECT_EQ(plugins.SearchAndAttachModelImportPlugins("."), VL_ERR_NOT_INITIALISED);
  EXPECT_EQ(plugins.GetIPIcount(), 0);
  EXPECT_EQ(plugins.modelImporterCount, 0);
  EXPECT_EQ(vlEngine.imageImporters.count, 0);
}

TEST(EngineModeWord, ConstructionAndPresetStoreTheWholeWord) {
  VL_PresetMode(0x7F);
  EXPECT_EQ(vlEngine.mode, 0x7Fu);
  vlEngine.nearPlane = 5;
  CVL_GFX gfx;
  EXPECT_EQ(vlEngine.mode, VL_MODE_D3D9 | VL_MODE_3D);
  EXPECT_EQ(vlEngine.nearPlane, 1.0f);
  EXPECT_EQ(vlEngine.farPlane, 20000.0f);
  VL_PresetMode(VL_MODE_OPENGL);
  CVL_GFX copy(gfx);  // copying writes no engine state
  copy = gfx;
  EXPECT_EQ(vlEngine.mode, 1u);
  VL_Init(false);
  VL_Init(false);  // harmless
  EXPECT_TRUE(vlEngine.initialised);
}

// Closing without a device, twice, on either back end or none, touches nothing.
TEST(EngineModeWord, UninitWithoutInitIsHarmless) {
  CVL_GFX gfx;
  for (int mode : {1, 2, 0}) {  // OpenGL, Direct3D 9, none
    VL_PresetMode(mode);
    gfx.Uninit(VL_NO_WINDOW);
    gfx.Uninit(VL_NO_WINDOW);
    EXPECT_EQ(vlEngine.hglrc, nullptr);
    EXPECT_TRUE(NoDeviceContext());
    EXPECT_EQ(vlEngine.device, nullptr);
    EXPECT_EQ(vlEngine.d3d, nullptr);
  }
  // With no back end the mode queries answer no and Init names no back end.
  VL_Init(false);
  VL_PresetMode(0);
  EXPECT_FALSE(gfx.IsModeSupport(1280, 1024, 32, 0));
  EXPECT_EQ(gfx.GetBestHZ(1280, 1024, 32, 75), 0);
  EXPECT_EQ(gfx.Init(VL_NO_WINDOW, 0, 1280, 1024, 32, 0, true), VL_ERR_NO_BACKEND);
  EXPECT_TRUE(NoDeviceContext());  // full screen failed before GetDC
  int w = 0, h = 0;
  gfx.GetViewport(&w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1024);
}

TEST(EngineTimer, RealClockMeasuresSeconds) {
  CVL_TIMER timer{};
  timer.Reset();
  EXPECT_FLOAT_EQ(timer.GetTimerShift(), 0.0f);
  EXPECT_FALSE(timer.GetTimer(1000));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const float shift = timer.GetTimerShift();
  EXPECT_NEAR(shift, 1.5f, 0.15f);
  EXPECT_GE(timer.GetTimerShift(), shift);  // keeps growing until Reset
  EXPECT_TRUE(timer.GetTimer(1000));
  EXPECT_FALSE(timer.GetTimer(1000));  // start moved to now
  EXPECT_TRUE(timer.GetTimer(0));
}

class EnginePlugins : public ::testing::Test {
 protected:
  void SetUp() override { VL_Init(false); }
};

TEST_F(EnginePlugins, AttachCountsNamesAndRefusals) {
  CVL_PLUGINS plugins;
  EXPECT_STREQ(plugins.GetIPIname(-1), "NO MODULE!");
  EXPECT_STREQ(plugins.GetIPIname(0), "NO MODULE!");

  // A library that is no plug-in, and a missing file: refused, count unchanged.
  const std::string notAPlugin = EngineLibraryPath();
  EXPECT_EQ(plugins.AttachImageImportPlugin(notAPlugin.c_str()), VL_ERR_PLUGIN_REFUSED);
  EXPECT_EQ(plugins.AttachImageImportPlugin("no-such-plugin.dii"), VL_ERR_PLUGIN_REFUSED);
  EXPECT_EQ(plugins.GetIPIcount(), 0);
  // An image importer is no model importer (flags lack bit 1).
  EXPECT_EQ(plugins.AttachModelImportPlugin(TestRasterPlugin().c_str()), VL_ERR_PLUGIN_REFUSED);
  EXPECT_EQ(plugins.modelImporterCount, 0);

  EXPECT_EQ(plugins.AttachImageImportPlugin(TestRasterPlugin().c_str()), VL_OK);
  EXPECT_EQ(plugins.GetIPIcount(), 1);
  EXPECT_STREQ(plugins.GetIPIname(0), "VELO test raster");
  EXPECT_STREQ(plugins.GetIPIname(1), "NO MODULE!");

  // The count belongs to the object: another one knows nothing until it searches.
  CVL_PLUGINS other;
  EXPECT_EQ(other.GetIPIcount(), 0);
  EnterScratchFolder("plugins-empty");
  EXPECT_EQ(other.SearchAndAttachImageImportPlugins(""), VL_OK);  // nothing there: still 0
  EXPECT_EQ(other.GetIPIcount(), 1);                              // the registry's count
  EXPECT_EQ(other.SearchAndAttachModelImportPlugins("no-such-folder"), VL_OK);
  EXPECT_EQ(other.modelImporterCount, 0);
}

TEST_F(EnginePlugins, SearchAttachesTheFolder) {
  const std::string dir = EnterScratchFolder("plugins-search");
  namespace fs = std::filesystem;
  fs::copy_file(fs::u8path(TestRasterPlugin()), fs::u8path(dir) / "one.dii");
  fs::copy_file(fs::u8path(TestRasterPlugin()), fs::u8path(dir) / "two.dii");
  CVL_PLUGINS plugins;
  EXPECT_EQ(plugins.SearchAndAttachImageImportPlugins(dir.c_str()), VL_OK);
  EXPECT_EQ(plugins.GetIPIcount(), 2);
  EXPECT_STREQ(plugins.GetIPIname(1), "VELO test raster");
}

// Loading through the registry without a back end: the image is decoded, padded and released,
// Create then names no back end. The path is never written (a constant in read-only memory
// would fault), and 8-bit images are refused.
TEST_F(EnginePlugins, TextureLoaderCopiesThePathAndChecksTheDepth) {
  EnterScratchFolder("texture-path");
  CVL_PLUGINS plugins;
  ASSERT_EQ(plugins.AttachImageImportPlugin(TestRasterPlugin().c_str()), VL_OK);
  // Under the names the loads give (Linux file names keep their case; on Windows both are one).
  for (const char* name : {"UPPER.VTR", "upper.VTR"})
    ASSERT_TRUE(WriteTestRaster(name, 3, 2, 24, [](int, int, int) { return 9; }));
  ASSERT_TRUE(WriteTestRaster("grey.vtr", 4, 4, 8, [](int, int, int) { return 1; }));
  VL_PresetMode(0);

  static const char kUpperPath[] = "UPPER.VTR";  // read-only data
  CVL_TEXTURE texture;
  EXPECT_EQ(texture.LoadFromFile(kUpperPath), VL_ERR_NO_BACKEND);
  EXPECT_STREQ(kUpperPath, "UPPER.VTR");
  ASSERT_NE(texture.pixels, nullptr);
  EXPECT_EQ(texture.pixels[0], 9);
  EXPECT_EQ(texture.pixels[3], 255);  // 24-bit: alpha 255

  char writable[] = "upper.VTR";
  EXPECT_EQ(texture.LoadFromFile(writable, true), VL_ERR_NO_BACKEND);
  EXPECT_STREQ(writable, "upper.VTR");

  CVL_TEXTURE grey;
  EXPECT_EQ(grey.LoadFromFile("grey.vtr"), VL_ERR_IMAGE_FORMAT);
  EXPECT_EQ(grey.pixels, nullptr);  // unchanged
  EXPECT_EQ(grey.LoadFromFile("missing.vtr"), VL_ERR_IMAGE_NOT_LOADED);
  EXPECT_EQ(grey.LoadFromFile("picture.bmp"), VL_ERR_IMAGE_NOT_LOADED);
}

}  // namespace
