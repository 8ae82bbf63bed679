// no_d3dx_test.cpp - the engine on a machine without D3DX, which is not part of Windows itself:
// the Direct3D 9 back end refuses to open with its error, and OpenGL still opens. The ctest entry
// velo_no_d3dx runs it with D3DX disabled (a Wine library override); without that it fails.
#include <windows.h>

#include <gtest/gtest.h>

#include "VELO.h"
#include "test_window.h"

namespace {

TEST(EngineWithoutD3dx, Direct3D9RefusesToOpenAndOpenGLStillOpens) {
  ASSERT_EQ(LoadLibraryW(L"d3dx9_43.dll"), nullptr) << "the override is not in effect";
  VL_Init(false);
  CVL_GFX gfx;
  HWND direct3D9 = OpenTestWindow(640, 480);
  EXPECT_EQ(gfx.Init(direct3D9, VL_MODE_D3D9, 640, 480, 32, 0, false), VL_ERR_CREATE_D3D);
  EXPECT_EQ(vlEngine.d3d, nullptr);
  EXPECT_EQ(vlEngine.device, nullptr);
  gfx.Uninit(direct3D9);
  CloseTestWindow(direct3D9);

  HWND openGL = OpenTestWindow(640, 480);  // a window takes one pixel format
  ASSERT_EQ(gfx.Init(openGL, VL_MODE_OPENGL, 640, 480, 32, 0, false), VL_OK);
  EXPECT_NE(vlEngine.hglrc, nullptr);
  gfx.RenderBegin();
  gfx.RenderFinish();
  gfx.Uninit(openGL);
  CloseTestWindow(openGL);
}

}  // namespace
