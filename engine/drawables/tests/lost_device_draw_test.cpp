// A full-screen Direct3D 9 device that is lost (its application deactivated, as a lock screen
// or a prompt does) and comes back: the engine skips frames while it waits, then resets the
// device and draws as before, with its point buffers, textures, sprite and states.
#include "device_test.h"

#include <d3d9.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "png_file.h"
#include "sv_test_paths.h"

namespace {

constexpr int kScreenWidth = kDisplayWidth, kScreenHeight = kDisplayHeight;

// A full-screen device, as the saver's.
class LostDevice : public DeviceTest {
 protected:
  LostDevice() : DeviceTest(FullScreen()) {}
  void SetUp() override {
    DeviceTest::SetUp();
    if (HasFatalFailure()) return;
    gfx.SetClearColor(0.0f, 0.0f, 0.5f, 1.0f);
    image = WriteImage("lost_white.rga", Texels(16, 16, {255, 255, 255}));
    particle.size = 350.0f;
    particle.color[0] = particle.color[1] = particle.color[2] = particle.color[3] = 1.0f;
    ASSERT_EQ(particle.Create(image.c_str()), VL_OK);
    ASSERT_EQ(logo.LoadFromFile(image.c_str()), VL_OK);
    vlEngine.device->SetRenderState(D3DRS_LIGHTING, FALSE);  // kept across the Reset
  }

  void SetActive(bool active) {
    SendMessageA(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
    FlushTestDisplay();
  }

  // One frame: 1200 stars in a batch (three segments and a part) at the point that projects to
  // the pixel (320, 256), and the logo at the top-left corner. Every drawable's result is
  // collected; the frame is read back before it is shown when `read` is set.
  Frame DrawFrame(bool read, uint32_t* worst) {
    *worst = VL_OK;
    auto note = [worst](uint32_t result) {
      if (result != VL_OK) *worst = result;
    };
    const float z = 50.0f, t = std::tan(65.0f * 3.14159265f / 360.0f);
    const float x = -0.5f * t * kScreenWidth / kScreenHeight * z, y = 0.5f * t * z;
    gfx.RenderBegin();
    note(particle.RenderMassBegin());
    for (int i = 0; i < 1200; ++i) note(particle.RenderMass(x, y, z));
    note(particle.RenderMassFinish());
    note(logo.Render(0, 0, 0, 0));
    Frame frame;
    if (read) frame = ReadFrame();
    gfx.RenderFinish();
    return frame;
  }

  // The device lost and back, then one frame (not read), which resets it.
  void LoseAndReset() {
    uint32_t worst = VL_OK;
    SetActive(false);
    DrawFrame(false, &worst);
    SetActive(true);
    DrawFrame(false, &worst);
  }

  std::string image;
  CVL_PARTICLE particle;
  CVL_SPRITE logo;
};

const Rgb kClear{0, 0, 127}, kWhite{255, 255, 255};

TEST_P(LostDevice, SkipsFramesWhileLostThenResetsAndDrawsAgain) {
  uint32_t worst = VL_OK;
  Frame before = DrawFrame(true, &worst);
  EXPECT_EQ(worst, VL_OK);
  EXPECT_EQ(before.At(320, 256), kWhite);
  EXPECT_EQ(before.At(5, 5), kWhite);
  EXPECT_EQ(before.At(600, 450), kClear);

  SetActive(false);
  DrawFrame(false, &worst);  // Present reports the loss
  EXPECT_EQ(worst, VL_OK);
  EXPECT_EQ(vlEngine.device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  // While lost, frames are skipped with a pause, and every drawable does nothing successfully.
  for (int i = 0; i < 3; ++i) {
    // Measured on the monotonic clock: Wine's GetTickCount is a shared value that the server
    // refreshes when it runs, and lags on a busy machine.
    const auto start = std::chrono::steady_clock::now();
    DrawFrame(false, &worst);
    EXPECT_EQ(worst, VL_OK);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30))
        << "a lost device is not polled in a tight loop";
    FlushTestDisplay();
  }

  SetActive(true);
  EXPECT_EQ(vlEngine.device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  const Frame after = DrawFrame(true, &worst);
  EXPECT_EQ(worst, VL_OK);
  EXPECT_EQ(vlEngine.device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(after.At(320, 256), kWhite) << "stars (point buffer made again, states kept)";
  EXPECT_EQ(after.At(5, 5), kWhite) << "logo (sprite object kept, texture loaded again)";
  EXPECT_EQ(after.At(600, 450), kClear) << "clear colour";
  DWORD cull = 0;
  vlEngine.device->GetRenderState(D3DRS_CULLMODE, &cull);
  EXPECT_EQ(cull, DWORD(D3DCULL_NONE));

  // Lost and back a second time, straight after a Reset.
  SetActive(false);
  DrawFrame(false, &worst);
  SetActive(true);
  const Frame again = DrawFrame(true, &worst);
  EXPECT_EQ(worst, VL_OK);
  EXPECT_EQ(again.At(320, 256), kWhite);
}

// A copy of a particle made before the loss follows the buffer that replaced its maker's.
TEST_P(LostDevice, CopiesOfAParticleFollowTheBufferMadeAfterTheReset) {
  CVL_PARTICLE copy = particle;
  IDirect3DVertexBuffer9* const before = particle.vertexBuffer;
  LoseAndReset();
  ASSERT_EQ(vlEngine.device->TestCooperativeLevel(), D3D_OK);
  // Still the old name. (Not compared with the maker's new buffer: the heap may give the new
  // buffer the old one's address.)
  EXPECT_EQ(copy.vertexBuffer, before);
  gfx.RenderBegin();
  EXPECT_EQ(copy.RenderMassBegin(), VL_OK);
  EXPECT_EQ(copy.RenderMass(0, 0, 50), VL_OK);
  EXPECT_EQ(copy.RenderMassFinish(), VL_OK);
  gfx.RenderFinish();
  EXPECT_EQ(copy.vertexBuffer, particle.vertexBuffer);
}

// Textures loaded from files live in the default pool and are loaded again after the Reset; a
// copy of the sprite made before the loss draws the texture that replaced its maker's.
TEST_P(LostDevice, CopiesOfASpriteDrawTheTextureLoadedAfterTheReset) {
  CVL_SPRITE copy = logo;
  IDirect3DTexture9* before = logo.texture.d3dTexture;
  LoseAndReset();
  ASSERT_EQ(vlEngine.device->TestCooperativeLevel(), D3D_OK);
  EXPECT_NE(logo.texture.d3dTexture, nullptr);
  EXPECT_EQ(copy.texture.d3dTexture, before);  // still the old name
  gfx.RenderBegin();
  EXPECT_EQ(copy.Render(600, 400, 0, 0), VL_OK);
  const Frame frame = ReadFrame();
  gfx.RenderFinish();
  EXPECT_EQ(frame.At(605, 405), kWhite);
}

// A Reset reads no file: with the folder of every image renamed away while the device is lost,
// each texture comes back as it was - from the file's bytes kept in memory (a PNG, which D3DX
// decodes) or from the texels (a raw image, which only the test's importer knows).
TEST_P(LostDevice, AResetWithTheImagesGoneBringsEveryTextureBack) {
  std::string importer = svtest::DistPath("PlugIns/ImageWIC.dii");
  std::replace(importer.begin(), importer.end(), '/', '\\');
  CVL_PLUGINS plugins;
  ASSERT_EQ(plugins.AttachImageImportPlugin(importer.c_str()), VL_OK) << importer;
  Texels stripes(64, 32, {250, 200, 10});
  stripes.Fill(0, 0, 32, 32, {10, 20, 250});
  const std::string raw = WriteImage("lost-data\\stripes.rga", stripes);
  const std::string png = svtest::RunPath("lost-data\\stripes.png");
  ASSERT_TRUE(testpng::Write(png, stripes.width, stripes.height, stripes.bytes));
  const std::string folder = svtest::RunPath("lost-data");
  CVL_SPRITE fromRaw, fromPng;
  ASSERT_EQ(fromRaw.LoadFromFile(raw.c_str()), VL_OK);
  ASSERT_EQ(fromPng.LoadFromFile(png.c_str()), VL_OK);
  auto draw = [&](uint32_t* worst) {
    gfx.RenderBegin();
    *worst = fromRaw.Render(100, 100, 0, 0);
    if (const uint32_t drawn = fromPng.Render(300, 100, 0, 0)) *worst = drawn;
    const Frame frame = ReadFrame();
    gfx.RenderFinish();
    return frame;
  };
  uint32_t worst = VL_OK;
  const Frame before = draw(&worst);
  ASSERT_EQ(worst, VL_OK);

  SetActive(false);
  DrawFrame(false, &worst);
  const std::string away = folder + "-away";
  ASSERT_TRUE(MoveFileA(folder.c_str(), away.c_str()));
  SetActive(true);
  DrawFrame(false, &worst);  // resets the device
  ASSERT_EQ(vlEngine.device->TestCooperativeLevel(), D3D_OK);
  const Frame after = draw(&worst);
  MoveFileA(away.c_str(), folder.c_str());
  EXPECT_EQ(worst, VL_OK);
  for (int x : {100, 131, 132, 163, 300, 331, 332, 363})
    for (int y : {100, 131}) {
      EXPECT_EQ(after.At(x, y), before.At(x, y)) << x << ", " << y;
      EXPECT_NE(after.At(x, y), kClear) << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Direct3D9, LostDevice, DIRECT3D9_BACKEND);

}  // namespace
