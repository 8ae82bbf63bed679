// frame_d3d9_test.cpp - the Direct3D 9 device's own state after the frame operations.
#include "device_test.h"

#include <d3d9.h>
#include <d3dx9.h>

namespace {

using FrameDirect3D9 = DeviceOn<VL_MODE_D3D9>;

// A height of 0 is taken as 1: the perspective of D3DX with aspect 200, the distances given.
TEST_F(FrameDirect3D9, ProjectionOfHeightZero) {
  gfx.SetProjection(200, 0, 2.0f, 500.0f);
  D3DXMATRIX projection;
  vlEngine.device->GetTransform(D3DTS_PROJECTION, &projection);
  D3DXMATRIX expected;
  D3DXMatrixPerspectiveFovLH(&expected, 1.1344640f, 200.0f, 2.0f, 500.0f);
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(projection.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-5f);
}

// On Direct3D 9 the 2D switch turns lighting off for the following frames as well.
TEST_F(FrameDirect3D9, TwoDimensionalPassLeavesLightingOff) {
  gfx.RenderBegin();
  gfx.Set2DMode();
  gfx.RenderFinish();
  gfx.RenderBegin();
  gfx.RenderFinish();
  DWORD lighting = TRUE;
  vlEngine.device->GetRenderState(D3DRS_LIGHTING, &lighting);
  EXPECT_EQ(lighting, static_cast<DWORD>(FALSE));
  EXPECT_EQ(vlEngine.mode, 6u);
  int w = 0, h = 0;
  gfx.Resize(320, 240);
  gfx.GetViewport(&w, &h);
  EXPECT_EQ(w, kWidth);
}

}  // namespace
