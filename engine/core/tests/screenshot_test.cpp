// screenshot_test.cpp - MakeScreenShot: shot0.png, shot1.png, shot2.png whose pixels are the
// frames that were shown (the back buffer just before Present); OpenGL writes nothing.
#include "device_test.h"

#include <d3d9.h>  // Direct3D state of the device
#include <d3dx9.h>

namespace {

// The colour at (x, y) of a PNG file, decoded by D3DX.
bool PngPixel(IDirect3DDevice9* device, const char* file, int x, int y, Rgb* colour, UINT* width) {
  D3DXIMAGE_INFO info = {};
  if (FAILED(D3DXGetImageInfoFromFileA(file, &info))) return false;
  *width = info.Width;
  IDirect3DSurface9* surface = nullptr;
  if (FAILED(device->CreateOffscreenPlainSurface(info.Width, info.Height, D3DFMT_A8R8G8B8,
                                                 D3DPOOL_SYSTEMMEM, &surface, nullptr)))
    return false;
  bool ok = SUCCEEDED(D3DXLoadSurfaceFromFileA(surface, nullptr, nullptr, file, nullptr,
                                               D3DX_FILTER_NONE, 0, nullptr));
  D3DLOCKED_RECT locked = {};
  if (ok && SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    const unsigned char* p = static_cast<unsigned char*>(locked.pBits) + y * locked.Pitch + x * 4;
    *colour = Rgb{p[2], p[1], p[0]};
    surface->UnlockRect();
  } else {
    ok = false;
  }
  surface->Release();
  return ok;
}

// Each in a scratch folder of its own, where the shots land.
DeviceOptions InAScratchFolder() {
  DeviceOptions options;
  options.scratch = "velo-shots";
  return options;
}

template <uint32_t kMode>
class ScreenShot : public DeviceOn<kMode> {
 protected:
  ScreenShot() : DeviceOn<kMode>(InAScratchFolder()) {}
};
using ScreenShotDirect3D9 = ScreenShot<VL_MODE_D3D9>;
using ScreenShotOpenGL = ScreenShot<VL_MODE_OPENGL>;

TEST_F(ScreenShotDirect3D9, ThreeShotsHoldTheirFrames) {
  const Rgb colours[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  // Asked for inside the frame: that frame. The clear alpha of 0 does not make the file
  // transparent.
  for (const Rgb& c : colours) {
    gfx.SetClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 0.0f);
    gfx.RenderBegin();
    gfx.MakeScreenShot();
    gfx.RenderFinish();
  }
  EXPECT_EQ(vlEngine.shotCounter, 3);
  for (int i = 0; i < 3; ++i) {
    char name[32];
    snprintf(name, sizeof name, "shot%i.png", i);
    Rgb pixel{};
    UINT width = 0;
    ASSERT_TRUE(PngPixel(vlEngine.device, name, 320, 240, &pixel, &width)) << name;
    EXPECT_EQ(width, static_cast<UINT>(kWidth)) << name;  // the window's client area
    EXPECT_EQ(pixel.r, colours[i].r) << name;
    EXPECT_EQ(pixel.g, colours[i].g) << name;
    EXPECT_EQ(pixel.b, colours[i].b) << name;
  }
  EXPECT_EQ(GetFileAttributesA("shot3.png"), INVALID_FILE_ATTRIBUTES);

  // Asked for between frames: the next frame that is shown.
  gfx.MakeScreenShot();
  EXPECT_EQ(GetFileAttributesA("shot3.png"), INVALID_FILE_ATTRIBUTES);
  gfx.SetClearColor(1.0f, 1.0f, 0.0f, 1.0f);
  gfx.RenderBegin();
  gfx.RenderFinish();
  Rgb pixel{};
  UINT width = 0;
  ASSERT_TRUE(PngPixel(vlEngine.device, "shot3.png", 10, 10, &pixel, &width));
  EXPECT_EQ(pixel.r, 255);
  EXPECT_EQ(pixel.g, 255);
  EXPECT_EQ(pixel.b, 0);
  EXPECT_EQ(vlEngine.shotCounter, 4);
}

TEST_F(ScreenShotOpenGL, WritesNothing) {
  gfx.RenderBegin();
  gfx.RenderFinish();
  gfx.MakeScreenShot();
  EXPECT_EQ(vlEngine.shotCounter, 0);
  EXPECT_EQ(GetFileAttributesA("shot0.png"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
