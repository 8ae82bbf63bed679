// texture_d3d9.cpp - CVL_TEXTURE on Direct3D 9: an A8R8G8B8 texture in the managed pool (it
// outlives a Reset of a lost device), filled by one lock and a row-by-row copy.
#include "texture_backend.h"

#include <d3d9.h>
#include <d3dx9.h>

#include "gfx_backend.h"

#include <cstring>
#include <unordered_map>

namespace {
// The filter each texture was made with. Direct3D keeps the filter as device state, so without
// this the texture made last (the logo, unfiltered) decided for every other one, and the sky
// asked for smooth filtering was drawn blocky. OpenGL keeps it per texture anyway.
std::unordered_map<const IDirect3DTexture9*, DWORD>& Filters() {
  static std::unordered_map<const IDirect3DTexture9*, DWORD> filters;
  return filters;
}
}  // namespace

// The filter goes on sampler stage 0 at once, and again whenever the texture is bound. The
// caller's RGBA buffer is turned into the BGRA byte order of A8R8G8B8 in place.
uint32_t texture_d3d9::Create(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width,
                              uint32_t height, bool smooth) {
  // A texture that an earlier device took with it when it closed is gone already.
  if (texture.d3dTexture && gfx_d3d9::UntrackResource(texture.d3dTexture)) {
    Filters().erase(texture.d3dTexture);
    texture.d3dTexture->Release();
  }
  texture.d3dTexture = nullptr;
  IDirect3DDevice9* device = vlEngine.device;
  if (!device || FAILED(D3DXCreateTexture(device, width, height, 1, 0, D3DFMT_A8R8G8B8,
                                          D3DPOOL_MANAGED, &texture.d3dTexture))) {
    texture.d3dTexture = nullptr;
    return VL_ERR_CREATE_TEXTURE;
  }
  // D3DX quietly shrinks sizes beyond the device's limits; the rows below would then overrun
  // the locked level, so such a texture counts as not made.
  D3DSURFACE_DESC level = {};
  texture.d3dTexture->GetLevelDesc(0, &level);
  if (level.Width < width || level.Height < height) {
    texture.d3dTexture->Release();
    texture.d3dTexture = nullptr;
    return VL_ERR_CREATE_TEXTURE;
  }
  gfx_d3d9::TrackResource(texture.d3dTexture);
  const DWORD filter = smooth ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  Filters()[texture.d3dTexture] = filter;
  device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);

  D3DLOCKED_RECT locked = {};
  texture.d3dTexture->LockRect(0, &locked, nullptr, 0);
  if (!locked.pBits) return VL_ERR_LOCK_TEXTURE;
  unsigned char* bits = static_cast<unsigned char*>(locked.pBits);
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (uint32_t y = 0; y < height; ++y) {
    unsigned char* row = pixels + y * rowBytes;
    for (uint32_t x = 0; x < width; ++x) {
      const unsigned char red = row[4 * x];
      row[4 * x] = row[4 * x + 2];
      row[4 * x + 2] = red;
    }
    std::memcpy(bits + static_cast<size_t>(y) * locked.Pitch, row, rowBytes);
  }
  texture.d3dTexture->UnlockRect(0);
  texture.width = width;
  texture.height = height;
  return VL_OK;
}

// Binding also selects the filter the texture was made with.
// A texture released with an earlier device binds as none.
void texture_d3d9::Bind(const CVL_TEXTURE& texture) {
  IDirect3DDevice9* device = vlEngine.device;
  if (!device) return;
  if (!gfx_d3d9::IsTracked(texture.d3dTexture)) {
    device->SetTexture(0, nullptr);
    return;
  }
  device->SetTexture(0, texture.d3dTexture);
  const auto found = texture.d3dTexture ? Filters().find(texture.d3dTexture) : Filters().end();
  if (found == Filters().end()) return;
  device->SetSamplerState(0, D3DSAMP_MINFILTER, found->second);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, found->second);
}
