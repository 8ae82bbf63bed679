// gfx_test.cpp - CVL_GFX device life cycle on a real device under Wine, on both back ends:
// the mode word through Init and 2D, full-screen refusals, display-mode queries, Uninit.
#include "device_test.h"

#include <d3d9.h>  // Direct3D state of the device
#include <d3dx9.h>

namespace {

// The window of each test, its device opened by the test.
DeviceOptions Unopened(DeviceOptions options = {}) {
  options.open = false;
  return options;
}

class GfxDevice : public DeviceTest {
 protected:
  GfxDevice() : DeviceTest(Unopened()) {}
};

// What the device holds once open (an OpenGL context, or a Direct3D device and its sprite), and
// whether the window's device context, taken on both back ends, is still held after Uninit: only
// OpenGL gives it back.
struct OpenState {
  bool openGLContext, direct3DDevice, deviceContextAfterUninit;
};
const PerBackEnd<OpenState> kOpenState = {
    /*OpenGL*/ {true, false, false},
    /*Direct3D 9*/ {false, true, true},
};

TEST_P(GfxDevice, ModeWordThroughInitAnd2D) {
  const uint32_t backEnd = BackEnd().mode;
  const OpenState& expected = Expected(kOpenState);
  EXPECT_EQ(vlEngine.mode, VL_MODE_D3D9 | VL_MODE_3D);  // the fixture's CVL_GFX
  ASSERT_EQ(OpenDevice(), VL_OK);
  EXPECT_EQ(vlEngine.mode, backEnd);
  EXPECT_NE(vlEngine.hdc, nullptr);  // taken on both back ends
  EXPECT_EQ(vlEngine.hglrc != nullptr, expected.openGLContext);
  EXPECT_EQ(vlEngine.hglrc != nullptr && wglGetCurrentContext() == vlEngine.hglrc,
            expected.openGLContext);
  EXPECT_EQ(vlEngine.device != nullptr, expected.direct3DDevice);
  EXPECT_EQ(vlEngine.sprite != nullptr, expected.direct3DDevice);
  int w = 0, h = 0;
  gfx.GetViewport(&w, &h);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);

  gfx.RenderBegin();
  gfx.Set2DMode();
  EXPECT_EQ(vlEngine.mode, (VL_MODE_2D | backEnd));  // 9 or 10
  gfx.Set2DMode();
  EXPECT_EQ(vlEngine.mode, (VL_MODE_2D | backEnd));
  gfx.Finish2DMode();
  EXPECT_EQ(vlEngine.mode, (VL_MODE_3D | backEnd));  // 5 or 6
  gfx.Set2DMode();
  gfx.RenderFinish();  // closes the open pass
  EXPECT_EQ(vlEngine.mode, (VL_MODE_3D | backEnd));

  gfx.Uninit(window);
  EXPECT_EQ(vlEngine.hglrc, nullptr);
  EXPECT_EQ(vlEngine.device, nullptr);
  EXPECT_EQ(vlEngine.sprite, nullptr);
  EXPECT_EQ(vlEngine.d3d, nullptr);
  EXPECT_EQ(vlEngine.hdc != nullptr, expected.deviceContextAfterUninit);
  gfx.Uninit(window);  // twice: harmless
  EXPECT_EQ(vlEngine.device, nullptr);
}

// The display offers only its own size at refresh rate 0: anything else is refused before the
// device context is taken; the size and mode word stay as stored.
TEST_P(GfxDevice, FullScreenModeNotOfferedIsRefused) {
  struct Case {
    uint16_t width, height, bits, rate;
  };
  const Case cases[] = {
      {800, 600, 32, 0}, {kDisplayWidth, kDisplayHeight, 32, 60}, {kDisplayWidth, 1000, 32, 0}};
  for (const Case& c : cases) {
    vlEngine.hdc = nullptr;
    EXPECT_EQ(gfx.Init(window, Mode(), c.width, c.height, c.bits, c.rate, true),
              VL_ERR_MODE_NOT_OFFERED)
        << c.width << "x" << c.height << "@" << c.rate;
    EXPECT_EQ(vlEngine.hdc, nullptr);
    EXPECT_EQ(vlEngine.mode, BackEnd().mode);
    EXPECT_EQ(vlEngine.screenWidth, c.width);
    EXPECT_EQ(vlEngine.hglrc, nullptr);
    EXPECT_EQ(vlEngine.device, nullptr);
  }
}

// The real enumeration: the display's one mode, rate 0 (what each back end keeps of it: the
// tests of GfxOpenGL and GfxDirect3D9 below).
TEST_P(GfxDevice, DisplayModeQueries) {
  VL_PresetMode(Mode());
  EXPECT_TRUE(gfx.IsModeSupport(kDisplayWidth, kDisplayHeight, 32, 0));
  EXPECT_FALSE(gfx.IsModeSupport(kDisplayWidth, kDisplayHeight, 32, 60));
  EXPECT_FALSE(gfx.IsModeSupport(640, 480, 32, 0));
  EXPECT_EQ(gfx.GetBestHZ(kDisplayWidth, kDisplayHeight, 32, 75), 0);  // never asks for 0
  EXPECT_EQ(gfx.GetBestHZ(kDisplayWidth, kDisplayHeight, 32, 0), 0);
  gfx.Uninit(window);
  EXPECT_EQ(vlEngine.d3d, nullptr);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, GfxDevice, DEVICE_BACKENDS);

// Full screen at the display's own mode (rate 0) opens on both back ends and draws; Uninit
// gives the desktop back.
class GfxFullScreen : public DeviceTest {
 protected:
  GfxFullScreen() : DeviceTest(FullScreen()) {}
};

TEST_P(GfxFullScreen, AtTheDisplayModeDrawsAndGivesTheDesktopBack) {
  EXPECT_EQ(vlEngine.desktopMode.dmPelsWidth, static_cast<DWORD>(kDisplayWidth));
  gfx.SetClearColor(0, 0, 1, 1);
  gfx.RenderBegin();
  const Frame frame = ReadFrame();
  EXPECT_EQ(frame.At(kDisplayWidth - 1, kDisplayHeight - 1).b, 255);
  gfx.RenderFinish();
  CloseDevice();
  DEVMODEA now = {};
  now.dmSize = sizeof now;
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &now));
  EXPECT_EQ(now.dmPelsWidth, static_cast<DWORD>(kDisplayWidth));
  EXPECT_EQ(now.dmPelsHeight, static_cast<DWORD>(kDisplayHeight));
}

INSTANTIATE_TEST_SUITE_P(BackEnds, GfxFullScreen, DEVICE_BACKENDS);

int displayChanges = 0;
LRESULT CALLBACK CountDisplayChanges(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_DISPLAYCHANGE) ++displayChanges;
  return DefWindowProcA(window, message, w, l);
}

// Full screen at the mode the desktop already has is no display change: the screen does not
// go through a mode set (every top-level window is told of one with WM_DISPLAYCHANGE; a test
// window of its own counts them).
class GfxOpenGLFullScreen : public DeviceOn<VL_MODE_OPENGL> {
 protected:
  GfxOpenGLFullScreen() : DeviceOn(Unopened(FullScreen())) {}
};

TEST_F(GfxOpenGLFullScreen, AtTheDesktopModeSetsNoMode) {
  HWND watcher = OpenTestWindow(8, 8);
  ASSERT_NE(watcher, nullptr);
  SetWindowLongPtrA(watcher, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountDisplayChanges));
  auto pump = [] {
    for (int i = 0; i < 20; ++i) {
      FlushTestDisplay();
      Sleep(10);
    }
  };
  pump();
  displayChanges = 0;
  ASSERT_EQ(OpenDevice(), VL_OK);
  pump();
  EXPECT_EQ(displayChanges, 0);
  CloseDevice();
  CloseTestWindow(watcher);
}

// The tests of one back end, each opening the device itself.
class GfxOpenGL : public DeviceOn<VL_MODE_OPENGL> {
 protected:
  GfxOpenGL() : DeviceOn(Unopened()) {}
};
class GfxDirect3D9 : public DeviceOn<VL_MODE_D3D9> {
 protected:
  GfxDirect3D9() : DeviceOn(Unopened()) {}
};

// The OpenGL device swaps at the interval VL_PresetSync asked for before Init (Wine's WGL keeps
// what WGL_EXT_swap_control was given): at the vertical blank by default, at once with 0.
TEST_F(GfxOpenGL, SwapIntervalIsThePresetOne) {
  using GetSwapInterval = int(WINAPI*)();
  for (const int interval : {0, 1, 0}) {
    SCOPED_TRACE(interval);
    VL_PresetSync(interval);
    ASSERT_EQ(OpenDevice(), VL_OK);
    const auto swapInterval = reinterpret_cast<GetSwapInterval>(
        reinterpret_cast<void*>(wglGetProcAddress("wglGetSwapIntervalEXT")));
    ASSERT_NE(swapInterval, nullptr) << "no WGL_EXT_swap_control";
    EXPECT_EQ(swapInterval(), interval);
    CloseDevice();
  }
  VL_PresetSync(1);
}

// The OpenGL mode query keeps the display mode that answered, for Init to switch to.
TEST_F(GfxOpenGL, ModeQueryKeepsTheModeFound) {
  VL_PresetMode(Mode());
  EXPECT_TRUE(gfx.IsModeSupport(kDisplayWidth, kDisplayHeight, 32, 0));
  EXPECT_EQ(vlEngine.displayMode.dmPelsWidth, static_cast<DWORD>(kDisplayWidth));
}

// The Direct3D 9 queries leave a Direct3D object; only X8R8G8B8 modes are enumerated, so 16 and
// 24 bits never match and a full-screen device of 16 bits is refused.
TEST_F(GfxDirect3D9, ModeQueriesLeaveTheirObjectAndMatchOnly32Bits) {
  VL_PresetMode(Mode());
  EXPECT_TRUE(gfx.IsModeSupport(kDisplayWidth, kDisplayHeight, 32, 0));
  EXPECT_NE(vlEngine.d3d, nullptr);
  EXPECT_FALSE(gfx.IsModeSupport(kDisplayWidth, kDisplayHeight, 16, 0));
  EXPECT_FALSE(gfx.IsModeSupport(kDisplayWidth, kDisplayHeight, 24, 0));
  EXPECT_EQ(gfx.Init(window, Mode(), kDisplayWidth, kDisplayHeight, 16, 0, true),
            VL_ERR_MODE_NOT_OFFERED);
  gfx.Uninit(window);
  EXPECT_EQ(vlEngine.d3d, nullptr);
}

// A windowed 16-bit device on Direct3D 9 asks for D3DFMT_UNKNOWN: the back buffer takes the
// display's format.
TEST_F(GfxDirect3D9, Windowed16BitUsesTheDisplayFormat) {
  ASSERT_EQ(OpenDevice(16), VL_OK);
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(vlEngine.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DSURFACE_DESC desc = {};
  back->GetDesc(&desc);
  back->Release();
  D3DDISPLAYMODE display = {};
  vlEngine.d3d->GetAdapterDisplayMode(0, &display);
  EXPECT_EQ(desc.Format, display.Format);
  EXPECT_EQ(desc.Width, static_cast<UINT>(kWidth));
  // Init set no culling; lighting starts on (the device's default).
  DWORD cull = 0, lighting = 0;
  vlEngine.device->GetRenderState(D3DRS_CULLMODE, &cull);
  vlEngine.device->GetRenderState(D3DRS_LIGHTING, &lighting);
  EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_NONE));
  EXPECT_EQ(lighting, static_cast<DWORD>(TRUE));
}

// Both back-end bits: the OpenGL branch, with the pixel-format search starting at 1 as usual.
TEST_F(GfxOpenGL, BothBackEndBitsOpenOpenGL) {
  EXPECT_EQ(gfx.Init(window, VL_MODE_OPENGL | VL_MODE_D3D9, kWidth, kHeight, 32, 0, false), VL_OK);
  EXPECT_NE(vlEngine.hglrc, nullptr);
  EXPECT_EQ(vlEngine.device, nullptr);
  gfx.Uninit(window);
  EXPECT_EQ(vlEngine.hglrc, nullptr);
}

// Direct3D 9 has no 24-bit R8G8B8 display format: the device-type check fails (0x2000000A)
// and Init releases what it took through Uninit, an earlier device included.
TEST_F(GfxDirect3D9, DeviceCheckFailureUndoesEverything) {
  ASSERT_EQ(OpenDevice(), VL_OK);
  EXPECT_EQ(OpenDevice(24), VL_ERR_CHECK_DEVICE_TYPE);
  EXPECT_EQ(vlEngine.d3d, nullptr);
  EXPECT_EQ(vlEngine.device, nullptr);
  EXPECT_EQ(vlEngine.sprite, nullptr);
  EXPECT_EQ(vlEngine.mode, 2u);
}

// After a failed OpenGL Init nothing is undone; Uninit releases what it took. Here the
// pixel format of the window is already set to another format, so SetPixelFormat fails.
TEST_F(GfxOpenGL, SetPixelFormatFailureKeepsTheDeviceContext) {
  HDC dc = GetDC(window);
  PIXELFORMATDESCRIPTOR pfd = {};
  const int formats = DescribePixelFormat(dc, 1, sizeof pfd, nullptr);
  int other = 0;
  for (int i = 1; i <= formats && !other; ++i) {
    DescribePixelFormat(dc, i, sizeof pfd, &pfd);
    if ((pfd.dwFlags & PFD_SUPPORT_OPENGL) && !(pfd.dwFlags & PFD_DOUBLEBUFFER)) other = i;
  }
  if (!other) GTEST_SKIP() << "no single-buffered format to block the window with";
  ASSERT_TRUE(SetPixelFormat(dc, other, &pfd));
  ReleaseDC(window, dc);
  EXPECT_EQ(OpenDevice(), VL_ERR_SET_PIXEL_FORMAT);
  EXPECT_NE(vlEngine.hdc, nullptr);
  EXPECT_EQ(vlEngine.hglrc, nullptr);
  CloseDevice();
  EXPECT_EQ(vlEngine.hdc, nullptr);
}

}  // namespace
