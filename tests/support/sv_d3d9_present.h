// sv_d3d9_present.h - a full-screen Direct3D 9 device made on the bare API as the engine makes
// the saver's (A8R8G8B8, a 16-bit depth buffer, presented at once, hardware vertex processing
// where the adapter has it), for the tests and the bench programs that need one of their own.
// Direct3D 9 builds only.
#pragma once

#include <d3d9.h>

namespace svtest {

inline D3DPRESENT_PARAMETERS FullScreenPresentParameters(UINT width, UINT height) {
  D3DPRESENT_PARAMETERS present = {};
  present.BackBufferWidth = width;
  present.BackBufferHeight = height;
  present.BackBufferFormat = D3DFMT_A8R8G8B8;
  present.SwapEffect = D3DSWAPEFFECT_DISCARD;
  present.Windowed = FALSE;
  present.EnableAutoDepthStencil = TRUE;
  present.AutoDepthStencilFormat = D3DFMT_D16;
  present.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;  // as the saver presents
  return present;
}

// The device on `window` (its focus window) with `present`; null when it cannot be made.
inline IDirect3DDevice9* CreateFullScreenDevice(IDirect3D9* d3d, HWND window,
                                                D3DPRESENT_PARAMETERS& present) {
  D3DCAPS9 caps = {};
  if (FAILED(d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps))) return nullptr;
  const DWORD behaviour = caps.VertexProcessingCaps != 0 ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                                         : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  IDirect3DDevice9* device = nullptr;
  if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, behaviour, &present,
                               &device)))
    return nullptr;
  return device;
}

}  // namespace svtest
