// texture_d3d9.cpp - CVL_TEXTURE on Direct3D 9: A8R8G8B8 textures filled row by row, kept in the
// back end's texture pool. Textures loaded from a file live in the default pool, filled through
// a system-memory texture kept for the next one of its size; a Reset makes them again from
// memory - the file's encoded bytes, decoded by D3DX, or where D3DX does not know the format the
// texels themselves - and reads no file. Textures of the caller's texels live in the managed
// pool, which keeps a copy of them for a Reset.
#include "texture_backend.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "gfx_d3d9.h"
#include "image_prefetch.h"
#include "pool.h"

namespace texture_d3d9 {

namespace {

// A texture of the open device, bound through its entry. Its maker's d3dTexture (the system's
// field: the texture Create made, or none) follows it through a Reset; copies reach it through
// the pool handle. The filter is the texture's own: Direct3D keeps filtering as
// device state, so Bind sets it (else the texture made last decided for every other one).
// What a texture of the default pool is made from again after a Reset: the file's bytes as they
// were read (a tenth of the texels or less for the data set's images), or the texels as BGRA
// rows when D3DX does not decode the file's format.
struct TextureSource {
  std::vector<unsigned char> encoded;
  std::vector<unsigned char> texels;
};

struct DeviceTexture {
  IDirect3DTexture9* texture;  // null while a Reset has it released, or when it cannot be made
  CVL_TEXTURE* maker;          // none once the maker is destroyed
  DWORD filter;
  uint32_t width, height;
  std::shared_ptr<const TextureSource> source;  // default pool: made again after a Reset
};

vl::Pool<DeviceTexture>& Textures() {
  static auto* textures = new vl::Pool<DeviceTexture>(vl::kDirect3D9PoolIndex);  // outlives statics
  return *textures;
}

DWORD FilterOf(bool smooth) { return smooth ? D3DTEXF_LINEAR : D3DTEXF_POINT; }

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

// The caller's RGBA rows turned into BGRA in place and copied into level 0 (rows already in
// BGRA order with `swapped` true).
uint32_t Fill(IDirect3DTexture9* texture, unsigned char* pixels, uint32_t width, uint32_t height,
              bool swapped = false) {
  D3DLOCKED_RECT locked = {};
  texture->LockRect(0, &locked, nullptr, 0);
  if (!locked.pBits) return VL_ERR_LOCK_TEXTURE;
  unsigned char* bits = static_cast<unsigned char*>(locked.pBits);
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (uint32_t y = 0; y < height; ++y) {
    unsigned char* row = pixels + y * rowBytes;
    // A texel at a time as one word, red and blue exchanged: the compiler turns this loop into
    // vector code (a byte-wise exchange is not), and a sky face has a million texels.
    for (uint32_t x = 0; !swapped && x < width; ++x) {
      uint32_t texel;
      std::memcpy(&texel, row + 4 * x, 4);
      texel = (texel & 0xFF00FF00u) | ((texel >> 16) & 0xFFu) | ((texel & 0xFFu) << 16);
      std::memcpy(row + 4 * x, &texel, 4);
    }
    std::memcpy(bits + static_cast<size_t>(y) * locked.Pitch, row, rowBytes);
  }
  texture->UnlockRect(0);
  return VL_OK;
}

// The system-memory texture the last default-pool texture was filled through, kept for the
// next one of its size: a sky loads six to twenty-four faces of one size in a row, and a new
// system-memory texture is fresh memory each time (under Wine, the device's command thread
// pays its page faults, and every lock waits for that thread). System memory outlives a Reset;
// it goes when the device closes.
struct UploadTexture {
  IDirect3DTexture9* texture = nullptr;
  uint32_t width = 0, height = 0;
};
UploadTexture& Upload() {
  static auto* upload = new UploadTexture;  // outlives statics, as the pool does
  return *upload;
}

void ReleaseUploadTexture() {
  UploadTexture& upload = Upload();
  if (upload.texture) upload.texture->Release();
  upload = UploadTexture{};
}

// The kept system-memory texture when it has this size, else a new one that is kept instead;
// null when none can be made.
IDirect3DTexture9* UploadTextureOf(uint32_t width, uint32_t height) {
  UploadTexture& upload = Upload();
  if (upload.texture && upload.width == width && upload.height == height) return upload.texture;
  ReleaseUploadTexture();
  IDirect3DTexture9* made = nullptr;
  if (FAILED(vlEngine.device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                            &made, nullptr)))
    return nullptr;
  upload = UploadTexture{made, width, height};
  return made;
}

// A default-pool texture holding the texels: they go through the kept system-memory texture,
// which UpdateTexture copies to the device. Locking it again for the next texture waits for
// that copy.
uint32_t MakeDeviceTexture(unsigned char* pixels, uint32_t width, uint32_t height,
                           IDirect3DTexture9** made, bool swapped = false) {
  if (const uint32_t failed = MakeTexture(width, height, D3DPOOL_DEFAULT, made)) return failed;
  IDirect3DTexture9* staging = UploadTextureOf(width, height);
  if (!staging) {
    (*made)->Release();
    *made = nullptr;
    return VL_ERR_CREATE_TEXTURE;
  }
  uint32_t result = Fill(staging, pixels, width, height, swapped);
  if (result == VL_OK && FAILED(vlEngine.device->UpdateTexture(staging, *made)))
    result = VL_ERR_CREATE_TEXTURE;
  if (result != VL_OK) {
    (*made)->Release();
    *made = nullptr;
  }
  return result;
}

// Whether the bytes are a PNG, JPEG or BMP file, which D3DX decodes as the image importers do.
bool DecodedByD3dx(const std::vector<unsigned char>& bytes) {
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  static const unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF};
  auto startsWith = [&](const unsigned char* magic, size_t size) {
    return bytes.size() > size && std::memcmp(bytes.data(), magic, size) == 0;
  };
  return startsWith(kPng, sizeof kPng) || startsWith(kJpeg, sizeof kJpeg) ||
         (bytes.size() > 2 && bytes[0] == 'B' && bytes[1] == 'M');
}

// The file's bytes (read here unless the prefetch workers read them) when D3DX decodes their
// format; else a copy of the BGRA texels.
TextureSource SourceOf(const char* file, std::vector<unsigned char>& encoded,
                       const unsigned char* bgra, uint32_t width, uint32_t height) {
  TextureSource source;
  source.encoded = encoded.empty() ? vl::ReadWholeFile(file) : std::move(encoded);
  if (!DecodedByD3dx(source.encoded)) {
    source.encoded.clear();
    source.encoded.shrink_to_fit();
    source.texels.assign(bgra, bgra + static_cast<size_t>(width) * height * 4);
  }
  return source;
}

// A default-pool texture made again from its source; null when it cannot be made. The image
// lands in the top-left corner, as the file's load put it.
IDirect3DTexture9* Remake(const TextureSource& source, uint32_t width, uint32_t height) {
  IDirect3DTexture9* made = nullptr;
  if (!source.encoded.empty()) {
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(
            vlEngine.device, source.encoded.data(), static_cast<UINT>(source.encoded.size()), width,
            height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
            nullptr, nullptr, &made)))
      return nullptr;
    return made;
  }
  std::vector<unsigned char> texels = source.texels;
  return MakeDeviceTexture(texels.data(), width, height, &made, true) == VL_OK ? made : nullptr;
}

void ReleaseEntry(vl::Handle handle) {
  DeviceTexture* entry = Textures().Get(handle);
  if (!entry) return;
  if (entry->texture) entry->texture->Release();
  if (entry->maker && entry->maker->d3dTexture == entry->texture)
    entry->maker->d3dTexture = nullptr;
  Textures().Remove(handle);
}

// Making a texture changes no draw state: its filter goes on the device when it is bound.
void Adopt(CVL_TEXTURE& texture, const DeviceTexture& made) {
  texture.poolHandle = Textures().Add(made);
  texture.d3dTexture = made.texture;
}

// Both forms replace the texture the object held, which its copies share too: they reach
// nothing from now on.
uint32_t Create(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width, uint32_t height,
                bool smooth) {
  ReleaseEntry(texture.poolHandle);
  texture.poolHandle = vl::kNoHandle;
  texture.d3dTexture = nullptr;
  IDirect3DTexture9* made = nullptr;
  if (const uint32_t failed = MakeTexture(width, height, D3DPOOL_MANAGED, &made)) return failed;
  Adopt(texture, DeviceTexture{made, &texture, FilterOf(smooth), width, height, nullptr});
  if (const uint32_t failed = Fill(made, pixels, width, height)) return failed;
  texture.width = width;
  texture.height = height;
  return VL_OK;
}

uint32_t CreateFromFile(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width,
                        uint32_t height, bool smooth, const char* file,
                        std::vector<unsigned char>& encoded) {
  ReleaseEntry(texture.poolHandle);
  texture.poolHandle = vl::kNoHandle;
  texture.d3dTexture = nullptr;
  IDirect3DTexture9* made = nullptr;
  if (const uint32_t failed = MakeDeviceTexture(pixels, width, height, &made)) return failed;
  // The pixels are BGRA rows now.
  auto source = std::make_shared<TextureSource>(SourceOf(file, encoded, pixels, width, height));
  Adopt(texture, DeviceTexture{made, &texture, FilterOf(smooth), width, height, std::move(source)});
  texture.width = width;
  texture.height = height;
  return VL_OK;
}

void Forget(const CVL_TEXTURE& texture) {
  DeviceTexture* entry = Textures().Get(texture.poolHandle);
  if (entry && entry->maker == &texture) entry->maker = nullptr;
}

void Release(CVL_TEXTURE& texture) {
  const DeviceTexture* entry = Textures().Get(texture.poolHandle);
  if (!entry || entry->maker != &texture) return;
  ReleaseEntry(texture.poolHandle);
  texture.poolHandle = vl::kNoHandle;
}

// Binding also selects the filter the texture was made with. A texture that went (with an
// earlier device, or replaced by a Create) binds as none.
void Bind(const CVL_TEXTURE& texture) {
  IDirect3DDevice9* device = vlEngine.device;
  if (!device) return;
  const DeviceTexture* entry = Textures().Get(texture.poolHandle);
  device->SetTexture(0, entry ? entry->texture : nullptr);
  if (!entry || !entry->texture) return;
  device->SetSamplerState(0, D3DSAMP_MINFILTER, entry->filter);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, entry->filter);
}

// ---- device objects ----------------------------------------------------------------------------

// The default-pool textures go before a Reset and when the device closes.
void ReleaseDeviceObjects() {
  Textures().ForEach([](vl::Handle, DeviceTexture& entry) {
    if (!entry.source || !entry.texture) return;
    if (entry.maker && entry.maker->d3dTexture == entry.texture) entry.maker->d3dTexture = nullptr;
    entry.texture->Release();
    entry.texture = nullptr;
  });
}

// After a Reset each is made again from memory, under a new name.
void CreateDeviceObjects() {
  Textures().ForEach([](vl::Handle, DeviceTexture& entry) {
    if (!entry.source || entry.texture) return;
    entry.texture = Remake(*entry.source, entry.width, entry.height);
    if (entry.maker && !entry.maker->d3dTexture) entry.maker->d3dTexture = entry.texture;
  });
}

// The device closes: every texture goes, and no handle reaches an entry any more.
void DropDeviceObjects() {
  Textures().ForEach([](vl::Handle handle, DeviceTexture&) { ReleaseEntry(handle); });
  ReleaseUploadTexture();
}

}  // namespace

const vl::TextureOps kOps = {Create, CreateFromFile, Bind, Forget, Release};
const gfx_d3d9::DeviceObjects kDeviceObjects = {ReleaseDeviceObjects, CreateDeviceObjects,
                                                DropDeviceObjects};

}  // namespace texture_d3d9

IDirect3DTexture9* texture_d3d9::Live(const CVL_TEXTURE& texture) {
  const DeviceTexture* entry = Textures().Get(texture.poolHandle);
  return entry ? entry->texture : nullptr;
}
