// gfx_test.cpp - CVL_GFX device life cycle on a real device under Wine, on both back ends:
// the mode word through Init and 2D, full-screen refusals, display-mode queries, Uninit.
#include "device_fixture.h"

#include <d3d9.h>  // Direct3D state of the device
#include <d3dx9.h>

namespace {

using GfxDevice = DeviceTest;

TEST_P(GfxDevice, ModeWordThroughInitAnd2D) {
  const uint32_t backEnd = GetParam();
  EXPECT_EQ(vlEngine.mode, VL_MODE_D3D9 | VL_MODE_3D);  // the fixture's CVL_GFX
  ASSERT_EQ(OpenDevice(), VL_OK);
  EXPECT_EQ(vlEngine.mode, backEnd);
  EXPECT_NE(vlEngine.hdc, nullptr);  // taken on both back ends
  if (IsGL()) {
    EXPECT_NE(vlEngine.hglrc, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), vlEngine.hglrc);
  } else {
    EXPECT_NE(vlEngine.device, nullptr);
    EXPECT_NE(vlEngine.sprite, nullptr);
  }
  int w = 0, h = 0;
  gfx.GetViewport(&w, &h);
  EXPECT_EQ(w, kTestWidth);
  EXPECT_EQ(h, kTestHeight);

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
  if (IsGL())
    EXPECT_EQ(vlEngine.hdc, nullptr);
  else
    EXPECT_NE(vlEngine.hdc, nullptr);  // Direct3D leaves the device context as it is
  gfx.Uninit(window);                  // twice: harmless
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
    EXPECT_EQ(gfx.Init(window, GetParam(), c.width, c.height, c.bits, c.rate, true),
              VL_ERR_MODE_NOT_OFFERED)
        << c.width << "x" << c.height << "@" << c.rate;
    EXPECT_EQ(vlEngine.hdc, nullptr);
    EXPECT_EQ(vlEngine.mode, static_cast<uint32_t>(GetParam()));
    EXPECT_EQ(vlEngine.screenWidth, c.width);
    EXPECT_EQ(vlEngine.hglrc, nullptr);
    EXPECT_EQ(vlEngine.device, nullptr);
  }
}

// The real enumeration: the display's one mode, rate 0.
TEST_P(GfxDevice, DisplayModeQueries) {
  VL_PresetMode(GetParam());
  EXPECT_TRUE(gfx.IsModeSupport(kDisplayWidth, kDisplayHeight, 32, 0));
  EXPECT_FALSE(gfx.IsModeSupport(kDisplayWidth, kDisplayHeight, 32, 60));
  EXPECT_FALSE(gfx.IsModeSupport(640, 480, 32, 0));
  EXPECT_EQ(gfx.GetBestHZ(kDisplayWidth, kDisplayHeight, 32, 75), 0);  // never asks for 0
  EXPECT_EQ(gfx.GetBestHZ(kDisplayWidth, kDisplayHeight, 32, 0), 0);
  if (IsGL()) {
    EXPECT_EQ(vlEngine.displayMode.dmPelsWidth, static_cast<DWORD>(kDisplayWidth));
  } else {
    EXPECT_NE(vlEngine.d3d, nullptr);  // the queries leave a Direct3D object
    // Only X8R8G8B8 modes are enumerated: 16 and 24 bits never match on this branch.
    EXPECT_FALSE(gfx.IsModeSupport(kDisplayWidth, kDisplayHeight, 16, 0));
    EXPECT_FALSE(gfx.IsModeSupport(kDisplayWidth, kDisplayHeight, 24, 0));
    EXPECT_EQ(gfx.Init(window, GetParam(), kDisplayWidth, kDisplayHeight, 16, 0, true),
              VL_ERR_MODE_NOT_OFFERED);
  }
  gfx.Uninit(window);
  EXPECT_EQ(vlEngine.d3d, nullptr);
}

// Full screen at the display's own mode (rate 0) opens on both back ends and draws; Uninit
// gives the desktop back.
TEST_P(GfxDevice, FullScreenAtTheDisplayMode) {
  HWND screen = CreateTestWindow(kDisplayWidth, kDisplayHeight);
  ASSERT_EQ(gfx.Init(screen, GetParam(), kDisplayWidth, kDisplayHeight, 32, 0, true), VL_OK);
  EXPECT_EQ(vlEngine.desktopMode.dmPelsWidth, static_cast<DWORD>(kDisplayWidth));
  gfx.Resize(kDisplayWidth, kDisplayHeight);
  gfx.SetClearColor(0, 0, 1, 1);
  gfx.RenderBegin();
  const std::vector<Rgb> frame = ReadFrame(kDisplayWidth, kDisplayHeight);
  EXPECT_EQ(frame[(kDisplayHeight - 1) * kDisplayWidth + kDisplayWidth - 1].b, 255);
  gfx.RenderFinish();
  gfx.Uninit(screen);
  DEVMODEA now = {};
  now.dmSize = sizeof now;
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &now));
  EXPECT_EQ(now.dmPelsWidth, static_cast<DWORD>(kDisplayWidth));
  EXPECT_EQ(now.dmPelsHeight, static_cast<DWORD>(kDisplayHeight));
  DestroyWindow(screen);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, GfxDevice, ::testing::Values(VL_MODE_OPENGL, VL_MODE_D3D9),
                         BackEndName);

int displayChanges = 0;
LRESULT CALLBACK CountDisplayChanges(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_DISPLAYCHANGE) ++displayChanges;
  return DefWindowProcA(window, message, w, l);
}

// Full screen at the mode the desktop already has is no display change: the screen does not
// go through a mode set (every top-level window is told of one with WM_DISPLAYCHANGE).
TEST(GfxOpenGL, FullScreenAtTheDesktopModeSetsNoMode) {
  VL_Init(false);
  CVL_GFX gfx;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CountDisplayChanges;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "sv-display-changes";
  RegisterClassA(&wc);
  HWND watcher = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr,
                                 wc.hInstance, nullptr);
  ASSERT_NE(watcher, nullptr);
  HWND screen = CreateTestWindow(kDisplayWidth, kDisplayHeight);
  auto pump = [] {
    MSG msg;
    for (int i = 0; i < 20; ++i) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      Sleep(10);
    }
  };
  pump();
  displayChanges = 0;
  ASSERT_EQ(gfx.Init(screen, VL_MODE_OPENGL, kDisplayWidth, kDisplayHeight, 32, 0, true), VL_OK);
  pump();
  EXPECT_EQ(displayChanges, 0);
  gfx.Uninit(screen);
  DestroyWindow(screen);
  DestroyWindow(watcher);
}

// The OpenGL device swaps at the interval VL_PresetSync asked for before Init (Wine's WGL keeps
// what WGL_EXT_swap_control was given): at the vertical blank by default, at once with 0.
TEST(GfxOpenGL, SwapIntervalIsThePresetOne) {
  VL_Init(false);
  CVL_GFX gfx;
  HWND window = CreateTestWindow();
  using GetSwapInterval = int(WINAPI*)();
  for (const int interval : {0, 1, 0}) {
    SCOPED_TRACE(interval);
    VL_PresetSync(interval);
    ASSERT_EQ(gfx.Init(window, VL_MODE_OPENGL, kTestWidth, kTestHeight, 32, 0, false), VL_OK);
    const auto swapInterval = reinterpret_cast<GetSwapInterval>(
        reinterpret_cast<void*>(wglGetProcAddress("wglGetSwapIntervalEXT")));
    ASSERT_NE(swapInterval, nullptr) << "no WGL_EXT_swap_control";
    EXPECT_EQ(swapInterval(), interval);
    gfx.Uninit(window);
  }
  VL_PresetSync(1);
  DestroyWindow(window);
}

// A windowed 16-bit device on Direct3D 9 asks for D3DFMT_UNKNOWN: the back buffer takes the
// display's format.
TEST(GfxDirect3D9, Windowed16BitUsesTheDisplayFormat) {
  VL_Init(false);
  CVL_GFX gfx;
  HWND window = CreateTestWindow();
  ASSERT_EQ(gfx.Init(window, VL_MODE_D3D9, kTestWidth, kTestHeight, 16, 0, false), VL_OK);
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(vlEngine.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DSURFACE_DESC desc = {};
  back->GetDesc(&desc);
  back->Release();
  D3DDISPLAYMODE display = {};
  vlEngine.d3d->GetAdapterDisplayMode(0, &display);
  EXPECT_EQ(desc.Format, display.Format);
  EXPECT_EQ(desc.Width, static_cast<UINT>(kTestWidth));
  // Init set no culling; lighting starts on (the device's default).
  DWORD cull = 0, lighting = 0;
  vlEngine.device->GetRenderState(D3DRS_CULLMODE, &cull);
  vlEngine.device->GetRenderState(D3DRS_LIGHTING, &lighting);
  EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_NONE));
  EXPECT_EQ(lighting, static_cast<DWORD>(TRUE));
  gfx.Uninit(window);
  DestroyWindow(window);
}

// Both back-end bits: the OpenGL branch, with the pixel-format search starting at 1 as usual.
TEST(GfxOpenGL, BothBackEndBitsOpenOpenGL) {
  VL_Init(false);
  CVL_GFX gfx;
  HWND window = CreateTestWindow();
  EXPECT_EQ(gfx.Init(window, VL_MODE_OPENGL | VL_MODE_D3D9, kTestWidth, kTestHeight, 32, 0, false),
            VL_OK);
  EXPECT_NE(vlEngine.hglrc, nullptr);
  EXPECT_EQ(vlEngine.device, nullptr);
  gfx.Uninit(window);
  EXPECT_EQ(vlEngine.hglrc, nullptr);
  DestroyWindow(window);
}

// Direct3D 9 has no 24-bit R8G8B8 display format: the device-type check fails (0x2000000A)
// and Init releases what it took through Uninit, an earlier device included.
TEST(GfxDirect3D9, DeviceCheckFailureUndoesEverything) {
  VL_Init(false);
  CVL_GFX gfx;
  HWND window = CreateTestWindow();
  ASSERT_EQ(gfx.Init(window, VL_MODE_D3D9, kTestWidth, kTestHeight, 32, 0, false), VL_OK);
  EXPECT_EQ(gfx.Init(window, VL_MODE_D3D9, kTestWidth, kTestHeight, 24, 0, false),
            VL_ERR_CHECK_DEVICE_TYPE);
  EXPECT_EQ(vlEngine.d3d, nullptr);
  EXPECT_EQ(vlEngine.device, nullptr);
  EXPECT_EQ(vlEngine.sprite, nullptr);
  EXPECT_EQ(vlEngine.mode, 2u);
  gfx.Uninit(window);
  DestroyWindow(window);
}

// After a failed OpenGL Init nothing is undone; Uninit releases what it took. Here the
// pixel format of the window is already set to another format, so SetPixelFormat fails.
TEST(GfxOpenGL, SetPixelFormatFailureKeepsTheDeviceContext) {
  VL_Init(false);
  CVL_GFX gfx;
  HWND window = CreateTestWindow();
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
  EXPECT_EQ(gfx.Init(window, VL_MODE_OPENGL, kTestWidth, kTestHeight, 32, 0, false),
            VL_ERR_SET_PIXEL_FORMAT);
  EXPECT_NE(vlEngine.hdc, nullptr);
  EXPECT_EQ(vlEngine.hglrc, nullptr);
  gfx.Uninit(window);
  EXPECT_EQ(vlEngine.hdc, nullptr);
  DestroyWindow(window);
}

}  // namespace
