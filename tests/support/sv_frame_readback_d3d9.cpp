// sv_frame_readback_d3d9.cpp - frame read-back on Direct3D 9: GetRenderTargetData of the
// render target into system memory.
#include "sv_frame_readback.h"

#include <windows.h>

#include <d3d9.h>

#include <algorithm>

namespace svtest {

bool ReadD3d9Frame(IDirect3DDevice9* device, int width, int height, std::vector<uint8_t>& rgb) {
  rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  IDirect3DSurface9* target = nullptr;
  // A null device fails before any call is made on it. By then rgb is already sized and zeroed, so
  // a caller can index it even after false.
  if (!device || FAILED(device->GetRenderTarget(0, &target))) return false;
  D3DSURFACE_DESC desc = {};
  target->GetDesc(&desc);
  IDirect3DSurface9* copy = nullptr;
  bool ok = false;
  // GetRenderTargetData needs a system-memory destination of the same size and format as the
  // source, so all three values come from the target's own description.
  if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                    D3DPOOL_SYSTEMMEM, &copy, nullptr)) &&
      SUCCEEDED(device->GetRenderTargetData(target, copy))) {
    D3DLOCKED_RECT locked = {};
    if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
      const int w = width < static_cast<int>(desc.Width) ? width : static_cast<int>(desc.Width);
      const int h = height < static_cast<int>(desc.Height) ? height : static_cast<int>(desc.Height);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Pitch is the byte distance between locked rows and can exceed 4 * Width, while the
          // output is packed by the requested width: with width 100, pixel (2, 1) lands at byte
          // (100 + 2) * 3 = 306.
          const uint8_t* p = static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4;
          uint8_t* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
          out[0] = p[2];  // X8R8G8B8 / A8R8G8B8: B, G, R, A in memory
          out[1] = p[1];
          out[2] = p[0];
        }
      copy->UnlockRect();
      ok = true;
    }
  }
  // GetRenderTarget added a reference to target, and copy stays null if its creation failed.
  if (copy) copy->Release();
  target->Release();
  return ok;
}

}  // namespace svtest
