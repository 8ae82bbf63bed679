// screenshot_d3d9.cpp - CVL_GFX::MakeScreenShot on Direct3D 9: shot0.png, shot1.png, ...
//
// The device presents with D3DSWAPEFFECT_DISCARD, so after Present the back buffer holds
// nothing defined, and reading it then saves garbage on some drivers; the front buffer is not
// readable everywhere either (under Wine it reads black). A shot is therefore taken from the
// back buffer at the end of a frame, after EndScene and just before Present: MakeScreenShot
// asks for it, and RenderFinish writes it. Asked for inside a frame, the shot is that frame;
// asked for between frames, it is the next frame. The file holds what the screen shows: the
// colour without the back buffer's alpha.
#include "gfx_d3d9.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdio>

namespace {

int pendingShots = 0;  // shots asked for and not yet written

// Saves the back buffer as the next shot%i.png; nothing is written (and the counter stays)
// when there is no back buffer.
void SaveBackBuffer(IDirect3DDevice9* device) {
  IDirect3DSurface9* back = nullptr;
  if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) || !back) return;
  char name[260];
  std::snprintf(name, sizeof name, "shot%i.png", vlEngine.shotCounter);
  ++vlEngine.shotCounter;

  D3DSURFACE_DESC desc = {};
  back->GetDesc(&desc);
  IDirect3DSurface9* opaque = nullptr;
  if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_X8R8G8B8,
                                                    D3DPOOL_SYSTEMMEM, &opaque, nullptr)) &&
      SUCCEEDED(D3DXLoadSurfaceFromSurface(opaque, nullptr, nullptr, back, nullptr, nullptr,
                                           D3DX_FILTER_NONE, 0))) {
    D3DXSaveSurfaceToFileA(name, D3DXIFF_PNG, opaque, nullptr, nullptr);
  } else {
    D3DXSaveSurfaceToFileA(name, D3DXIFF_PNG, back, nullptr, nullptr);
  }
  if (opaque) opaque->Release();
  back->Release();
}

}  // namespace

void gfx_d3d9::MakeScreenShot() {
  if (vlEngine.device) ++pendingShots;
}

void gfx_d3d9::WritePendingShots() {
  for (; pendingShots > 0; --pendingShots) SaveBackBuffer(vlEngine.device);
}

void gfx_d3d9::CancelShots() { pendingShots = 0; }
