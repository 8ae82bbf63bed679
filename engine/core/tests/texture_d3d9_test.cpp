// texture_d3d9_test.cpp - CVL_TEXTURE's Direct3D 9 half: reading a texture back from either
// pool, the sampler state, and the textures' lifetime on the device.
#include <d3d9.h>

#include "texture_probe.h"

namespace {

std::vector<unsigned char> D3D9Texels(const CVL_TEXTURE& texture) {
  std::vector<unsigned char> texels(static_cast<size_t>(texture.width) * texture.height * 4);
  // A managed texture is locked; one in the default pool (the device's only copy) is copied
  // to a render target by the device and read back from there.
  IDirect3DDevice9* device = vlEngine.device;
  D3DSURFACE_DESC desc = {};
  IDirect3DSurface9* level = nullptr;
  IDirect3DSurface9* target = nullptr;
  IDirect3DSurface9* copy = nullptr;
  D3DLOCKED_RECT locked = {};
  bool read = false;
  if (SUCCEEDED(texture.d3dTexture->GetLevelDesc(0, &desc)) && desc.Pool == D3DPOOL_MANAGED) {
    read = SUCCEEDED(texture.d3dTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
  } else if (SUCCEEDED(texture.d3dTexture->GetSurfaceLevel(0, &level)) &&
             SUCCEEDED(device->CreateRenderTarget(desc.Width, desc.Height, D3DFMT_A8R8G8B8,
                                                  D3DMULTISAMPLE_NONE, 0, FALSE, &target,
                                                  nullptr)) &&
             SUCCEEDED(device->StretchRect(level, nullptr, target, nullptr, D3DTEXF_POINT)) &&
             SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8,
                                                           D3DPOOL_SYSTEMMEM, &copy, nullptr)) &&
             SUCCEEDED(device->GetRenderTargetData(target, copy))) {
    read = SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY));
  }
  if (read) {
    for (uint32_t y = 0; y < texture.height; ++y)
      for (uint32_t x = 0; x < texture.width; ++x) {
        const unsigned char* p =
            static_cast<unsigned char*>(locked.pBits) + y * locked.Pitch + x * 4;
        unsigned char* t = &texels[(y * texture.width + x) * 4];
        t[0] = p[2];  // A8R8G8B8 keeps B, G, R, A in memory
        t[1] = p[1];
        t[2] = p[0];
        t[3] = p[3];
      }
    if (copy) {
      copy->UnlockRect();
    } else {
      texture.d3dTexture->UnlockRect(0);
    }
  }
  for (IDirect3DSurface9* surface : {copy, target, level})
    if (surface) surface->Release();
  if (!read) return {};
  return texels;
}

bool D3D9IsBound(const CVL_TEXTURE& texture) {
  IDirect3DBaseTexture9* bound = nullptr;
  vlEngine.device->GetTexture(0, &bound);
  if (bound) bound->Release();
  return bound != nullptr && bound == texture.d3dTexture;
}

bool D3D9EmptyIsBound() {
  IDirect3DBaseTexture9* bound = reinterpret_cast<IDirect3DBaseTexture9*>(1);
  vlEngine.device->GetTexture(0, &bound);
  if (bound) bound->Release();
  return bound == nullptr;
}

bool D3D9SamplerIsLinear(bool magnification) {
  DWORD filter = 0;
  vlEngine.device->GetSamplerState(0, magnification ? D3DSAMP_MAGFILTER : D3DSAMP_MINFILTER,
                                   &filter);
  return filter == static_cast<DWORD>(D3DTEXF_LINEAR);
}

void D3D9SetAnisotropicMinFilter() {
  vlEngine.device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
}

bool D3D9MinFilterIsAnisotropic() {
  DWORD filter = 0;
  vlEngine.device->GetSamplerState(0, D3DSAMP_MINFILTER, &filter);
  return filter == static_cast<DWORD>(D3DTEXF_ANISOTROPIC);
}

void D3D9ClearErrors() {}  // results come with each call

}  // namespace

const TextureProbe kDirect3D9TextureProbe = {D3D9Texels, D3D9IsBound, D3D9EmptyIsBound,
                                             D3D9SamplerIsLinear, D3D9ClearErrors};

namespace {

// Direct3D 9 textures live until the device closes, and go with it: after Uninit only the
// reference this test took is left. A texture object used again on a new device starts afresh.
using Direct3D9TextureDevice = TextureDevice;

TEST_P(Direct3D9TextureDevice, TexturesGoWithTheDevice) {
  unsigned char texel[4] = {1, 2, 3, 4};
  CVL_TEXTURE texture, loaded;
  ASSERT_EQ(texture.Create(texel, 1, 1, false), VL_OK);
  ASSERT_TRUE(WriteTestRaster("goes.vtr", 4, 4, 24, Channel));
  ASSERT_EQ(loaded.LoadFromFile("goes.vtr"), VL_OK);
  IDirect3DTexture9* held = texture.d3dTexture;
  IDirect3DTexture9* heldLoaded = loaded.d3dTexture;
  held->AddRef();
  heldLoaded->AddRef();
  gfx.Uninit(window);
  EXPECT_EQ(held->Release(), 0u) << "the engine still held the texture after Uninit";
  EXPECT_EQ(heldLoaded->Release(), 0u) << "the engine still held the loaded texture";

  ASSERT_EQ(OpenDevice(), VL_OK);
  unsigned char again[4] = {5, 6, 7, 8};
  EXPECT_EQ(texture.Create(again, 1, 1, false), VL_OK);  // the stale handle is not released
  EXPECT_NE(texture.d3dTexture, nullptr);
}

// A texture loaded from a file is the device's only copy of its texels (the default pool: the
// managed pool would keep a second one in the process, about 4 MB per sky face); one made from
// the caller's texels stays managed, as nothing could make it again after a Reset.
TEST_P(Direct3D9TextureDevice, OnlyTheDeviceHoldsAFileTexture) {
  ASSERT_TRUE(WriteTestRaster("pool.vtr", 8, 8, 32, Channel));
  CVL_TEXTURE loaded, made;
  ASSERT_EQ(loaded.LoadFromFile("pool.vtr"), VL_OK);
  unsigned char texel[4] = {1, 2, 3, 4};
  ASSERT_EQ(made.Create(texel, 1, 1, false), VL_OK);
  D3DSURFACE_DESC desc = {};
  ASSERT_EQ(loaded.d3dTexture->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  ASSERT_EQ(made.d3dTexture->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
}

// The filter is the texture's: making one changes no sampler state, binding it does.
TEST_P(Direct3D9TextureDevice, MakingATextureChangesNoSamplerStateBindingItDoes) {
  unsigned char texels[2 * 2 * 4] = {};
  CVL_TEXTURE texture;
  D3D9SetAnisotropicMinFilter();
  ASSERT_EQ(texture.Create(texels, 2, 2, true), VL_OK);
  EXPECT_TRUE(D3D9MinFilterIsAnisotropic());
  texture.Bind();
  EXPECT_TRUE(D3D9SamplerIsLinear(false));  // minification
}

// OpenGL has no pools, and its textures go with their context.
INSTANTIATE_TEST_SUITE_P(BackEnds, Direct3D9TextureDevice, DIRECT3D9_BACKEND);

}  // namespace
