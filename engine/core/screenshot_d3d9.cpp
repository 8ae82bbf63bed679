// screenshot_d3d9.cpp - CVL_GFX::MakeScreenShot on Direct3D 9: shot0.png, shot1.png, ...
//
// The device presents with D3DSWAPEFFECT_DISCARD, so after Present the back buffer holds
// nothing defined; reading it then saves garbage on some drivers. The shot is therefore taken
// from the front buffer (GetFrontBufferData), i.e. the frame as it was last shown: the whole
// screen for a full-screen device, the window's client area for a windowed one.
#include "gfx_backend.h"

#include <cstdio>

namespace {

// The part of the front buffer that shows the device's window.
RECT ShownArea(IDirect3DDevice9* device, UINT screenWidth, UINT screenHeight) {
  RECT area = {0, 0, static_cast<LONG>(screenWidth), static_cast<LONG>(screenHeight)};
  IDirect3DSwapChain9* chain = nullptr;
  D3DPRESENT_PARAMETERS present = {};
  if (SUCCEEDED(device->GetSwapChain(0, &chain))) {
    chain->GetPresentParameters(&present);
    chain->Release();
  }
  D3DDEVICE_CREATION_PARAMETERS creation = {};
  device->GetCreationParameters(&creation);
  if (!present.Windowed || !creation.hFocusWindow) return area;

  RECT client = {};
  GetClientRect(creation.hFocusWindow, &client);
  POINT origin = {0, 0};
  ClientToScreen(creation.hFocusWindow, &origin);
  RECT window = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  RECT shown = {};
  if (IntersectRect(&shown, &window, &area)) return shown;
  return area;
}

// The screen holds no transparency: what was shown is opaque.
void MakeOpaque(IDirect3DSurface9* surface, const RECT& area) {
  D3DLOCKED_RECT locked = {};
  if (FAILED(surface->LockRect(&locked, &area, 0))) return;
  unsigned char* row = static_cast<unsigned char*>(locked.pBits);
  for (LONG y = area.top; y < area.bottom; ++y, row += locked.Pitch)
    for (LONG x = 0; x < area.right - area.left; ++x) row[4 * x + 3] = 0xFF;
  surface->UnlockRect();
}

}  // namespace

void gfx_d3d9::MakeScreenShot() {
  IDirect3DDevice9* device = vlEngine.device;
  if (!device) return;
  D3DDISPLAYMODE screen = {};
  if (FAILED(device->GetDisplayMode(0, &screen))) return;

  IDirect3DSurface9* surface = nullptr;
  if (FAILED(device->CreateOffscreenPlainSurface(screen.Width, screen.Height, D3DFMT_A8R8G8B8,
                                                 D3DPOOL_SYSTEMMEM, &surface, nullptr)) ||
      !surface)
    return;  // no surface: nothing is written, the counter stays
  if (FAILED(device->GetFrontBufferData(0, surface))) {
    surface->Release();
    return;
  }
  const RECT area = ShownArea(device, screen.Width, screen.Height);
  MakeOpaque(surface, area);

  char name[260];
  std::snprintf(name, sizeof name, "shot%i.png", vlEngine.shotCounter);
  ++vlEngine.shotCounter;
  D3DXSaveSurfaceToFileA(name, D3DXIFF_PNG, surface, nullptr, &area);
  surface->Release();
}
