// texture_d3d9.cpp - CVL_TEXTURE on Direct3D 9: A8R8G8B8 textures filled row by row. Textures
// loaded from a file live in the default pool, filled through a system-memory texture that is
// released at once, and are loaded from their files again after a Reset; textures of the
// caller's texels live in the managed pool, which keeps a copy of them for a Reset.
#include "texture_backend.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx_d3d9.h"
#include "image_prefetch.h"

namespace {
// The filter each texture was made with. Direct3D keeps the filter as device state, so without
// this the texture made last (the logo, unfiltered) decided for every other one, and the sky
// asked for smooth filtering was drawn blocky. OpenGL keeps it per texture anyway.
std::unordered_map<const IDirect3DTexture9*, DWORD>& Filters() {
  static std::unordered_map<const IDirect3DTexture9*, DWORD> filters;
  return filters;
}

DWORD FilterOf(bool smooth) { return smooth ? D3DTEXF_LINEAR : D3DTEXF_POINT; }

// A texture of the open device made from a file. The texture object that loaded it follows it
// through a Reset; copies that still hold an earlier name find it through formerNames (as the
// particles' point buffers do). Never destroyed, so objects of static storage may outlive it.
struct FileTexture {
  IDirect3DTexture9* current;
  CVL_TEXTURE* maker;  // none once the maker is destroyed or was given another texture
  std::string file;
  bool smooth;
  std::vector<IDirect3DTexture9*> formerNames;
};
std::vector<FileTexture>& FileTextures() {
  static auto* textures = new std::vector<FileTexture>;
  return *textures;
}

// D3DX quietly shrinks sizes beyond the device's limits; the rows would then overrun the
// locked level, so such a texture counts as not made.
uint32_t MakeTexture(uint32_t width, uint32_t height, D3DPOOL pool, IDirect3DTexture9** made) {
  *made = nullptr;
  IDirect3DDevice9* device = vlEngine.device;
  if (!device ||
      FAILED(D3DXCreateTexture(device, width, height, 1, 0, D3DFMT_A8R8G8B8, pool, made))) {
    *made = nullptr;
    return VL_ERR_CREATE_TEXTURE;
  }
  D3DSURFACE_DESC level = {};
  (*made)->GetLevelDesc(0, &level);
  if (level.Width < width || level.Height < height) {
    (*made)->Release();
    *made = nullptr;
    return VL_ERR_CREATE_TEXTURE;
  }
  return VL_OK;
}

// The caller's RGBA rows turned into BGRA in place and copied into level 0.
uint32_t Fill(IDirect3DTexture9* texture, unsigned char* pixels, uint32_t width, uint32_t height) {
  D3DLOCKED_RECT locked = {};
  texture->LockRect(0, &locked, nullptr, 0);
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
  texture->UnlockRect(0);
  return VL_OK;
}

// A default-pool texture holding the texels: they go through a system-memory texture, which
// UpdateTexture copies to the device and which is released straight after.
uint32_t MakeDeviceTexture(unsigned char* pixels, uint32_t width, uint32_t height,
                           IDirect3DTexture9** made) {
  if (const uint32_t failed = MakeTexture(width, height, D3DPOOL_DEFAULT, made)) return failed;
  IDirect3DTexture9* staging = nullptr;
  if (FAILED(vlEngine.device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                            &staging, nullptr))) {
    (*made)->Release();
    *made = nullptr;
    return VL_ERR_CREATE_TEXTURE;
  }
  uint32_t result = Fill(staging, pixels, width, height);
  if (result == VL_OK && FAILED(vlEngine.device->UpdateTexture(staging, *made)))
    result = VL_ERR_CREATE_TEXTURE;
  staging->Release();
  if (result != VL_OK) {
    (*made)->Release();
    *made = nullptr;
  }
  return result;
}

// A texture made on the open device goes into the tracked set with the filter it was made with.
void Track(IDirect3DTexture9* made, bool smooth) {
  gfx_d3d9::TrackResource(made);
  Filters()[made] = FilterOf(smooth);
}

// Released unless an earlier device took it along already.
void ReleaseTracked(IDirect3DTexture9* texture) {
  if (!gfx_d3d9::UntrackResource(texture)) return;
  Filters().erase(texture);
  texture->Release();
}

// The texture this object held before is released.
void ReleaseHeld(CVL_TEXTURE& texture) {
  IDirect3DTexture9* held = texture.d3dTexture;
  texture.d3dTexture = nullptr;
  if (!held) return;
  auto& files = FileTextures();
  for (auto it = files.begin(); it != files.end(); ++it)
    if (it->current == held) {
      files.erase(it);
      break;
    }
  ReleaseTracked(held);
}

// The texture becomes the object's, with its filter, which goes on sampler stage 0 at once.
void Adopt(CVL_TEXTURE& texture, IDirect3DTexture9* made, bool smooth) {
  Track(made, smooth);
  vlEngine.device->SetSamplerState(0, D3DSAMP_MINFILTER, FilterOf(smooth));
  vlEngine.device->SetSamplerState(0, D3DSAMP_MAGFILTER, FilterOf(smooth));
  texture.d3dTexture = made;
}

void ReleaseForReset() {
  for (FileTexture& entry : FileTextures()) {
    if (!entry.current) continue;
    if (entry.maker && entry.maker->d3dTexture == entry.current) entry.maker->d3dTexture = nullptr;
    entry.formerNames.push_back(entry.current);
    ReleaseTracked(entry.current);
    entry.current = nullptr;
  }
}

// Each file is decoded again (on the prefetch workers, all at once) and uploaded under a new
// name. A file that no longer loads leaves its texture missing: it is drawn as none.
void Recreate() {
  std::vector<std::string> files;
  for (const FileTexture& entry : FileTextures())
    if (!entry.current) files.push_back(entry.file);
  vl::PrefetchImagesAgain(files);
  for (FileTexture& entry : FileTextures()) {
    if (entry.current) continue;
    unsigned char* texels = nullptr;
    uint32_t width = 0, height = 0;
    if (texture_files::LoadTexels(entry.file.c_str(), &texels, &width, &height) != VL_OK) continue;
    IDirect3DTexture9* made = nullptr;
    if (MakeDeviceTexture(texels, width, height, &made) == VL_OK) {
      Track(made, entry.smooth);
      entry.current = made;
      if (entry.maker && !entry.maker->d3dTexture) entry.maker->d3dTexture = made;
    }
    delete[] texels;
  }
}

// The device's Uninit releases the textures themselves.
void Close() { FileTextures().clear(); }

const gfx_d3d9::DeviceClient kClient = {ReleaseForReset, Recreate, Close};

}  // namespace

namespace texture_d3d9 {

namespace {

uint32_t Create(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width, uint32_t height,
                bool smooth) {
  ReleaseHeld(texture);
  IDirect3DTexture9* made = nullptr;
  if (const uint32_t failed = MakeTexture(width, height, D3DPOOL_MANAGED, &made)) return failed;
  Adopt(texture, made, smooth);
  if (const uint32_t failed = Fill(made, pixels, width, height)) return failed;
  texture.width = width;
  texture.height = height;
  return VL_OK;
}

uint32_t CreateFromFile(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width,
                        uint32_t height, bool smooth, const char* file) {
  ReleaseHeld(texture);
  gfx_d3d9::RegisterClient(&kClient);
  IDirect3DTexture9* made = nullptr;
  if (const uint32_t failed = MakeDeviceTexture(pixels, width, height, &made)) return failed;
  Adopt(texture, made, smooth);
  FileTextures().push_back(FileTexture{made, &texture, file, smooth, {}});
  texture.width = width;
  texture.height = height;
  return VL_OK;
}

void Forget(const CVL_TEXTURE& texture) {
  for (FileTexture& entry : FileTextures())
    if (entry.maker == &texture) entry.maker = nullptr;
}

// Binding also selects the filter the texture was made with.
// A texture released with an earlier device binds as none.
void Bind(const CVL_TEXTURE& texture) {
  IDirect3DDevice9* device = vlEngine.device;
  if (!device) return;
  IDirect3DTexture9* live = Live(texture);
  device->SetTexture(0, live);
  const auto found = live ? Filters().find(live) : Filters().end();
  if (found == Filters().end()) return;
  device->SetSamplerState(0, D3DSAMP_MINFILTER, found->second);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, found->second);
}

}  // namespace

const vl::TextureOps kOps = {Create, CreateFromFile, Bind, Forget};

}  // namespace texture_d3d9

IDirect3DTexture9* texture_d3d9::Live(const CVL_TEXTURE& texture) {
  IDirect3DTexture9* held = texture.d3dTexture;
  if (!held) return nullptr;
  if (gfx_d3d9::IsTracked(held)) return held;
  for (const FileTexture& entry : FileTextures())
    for (const IDirect3DTexture9* name : entry.formerNames)
      if (name == held) return entry.current;
  return nullptr;
}
