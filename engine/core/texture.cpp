// texture.cpp - CVL_TEXTURE: construction and loading through the image importers; Create and
// Bind go to the texture operations of the back end chosen at Init.
#include "vl_texture.h"

#include <cstring>
#include <new>
#include <vector>

#include "backend.h"
#include "file_path.h"
#include "image_prefetch.h"
#include "load_failure.h"
#include "pool.h"
#include "texture_backend.h"
#include "texture_checks.h"
#include "texture_pad.h"

namespace {

// The decoded image's buffer belongs to the engine once the plug-in has filled the record.
void ReleaseImage(SKorIMAGE& image) {
  ::operator delete(image.data);
  image.data = nullptr;
}

const vl::TextureOps* Textures() {
  const vl::BackEnd* backEnd = vl::CurrentBackEnd();
  return backEnd ? backEnd->texture : nullptr;
}

}  // namespace

CVL_TEXTURE::CVL_TEXTURE()
    : glTexture(VL_NO_TEXTURE),
      width(0),
      height(0),
      poolHandle(vl::kNoHandle),
      pixels(nullptr),
      d3dTexture(nullptr) {}

// Whichever back end made the texture lets go of this object.
CVL_TEXTURE::~CVL_TEXTURE() {
  for (const vl::BackEnd* backEnd : vl::AllBackEnds())
    if (backEnd->texture->forget) backEnd->texture->forget(*this);
  glTexture = 0;
  width = 0;
  height = 0;
}

void vl::ReleaseTexture(CVL_TEXTURE& texture) {
  for (const vl::BackEnd* backEnd : vl::AllBackEnds()) backEnd->texture->release(texture);
}

uint32_t CVL_TEXTURE::Create(unsigned char* texels, uint32_t texelsWide, uint32_t texelsHigh,
                             bool smooth) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  const vl::TextureOps* textures = Textures();
  if (!textures) return VL_ERR_NO_BACKEND;
  return textures->create(*this, texels, texelsWide, texelsHigh, smooth);
}

// The registry lowercases the end of the path it is given in place, so it gets a copy and the
// caller's path (often a literal) is never written.
uint32_t texture_files::LoadTexels(const char* file, unsigned char** texels, uint32_t* textureWidth,
                                   uint32_t* textureHeight, std::vector<unsigned char>* encoded) {
  *texels = nullptr;
  const std::string native = vl::NativePath(file);
  std::vector<char> path(native.c_str(), native.c_str() + native.size() + 1);
  vl::PrefetchedImage ready;
  const bool prefetched = vl::TakePrefetchedImage(file, &ready);
  if (prefetched && ready.texels) {
    // A worker has decoded, checked and padded it; the device's own limit is checked here.
    if (const uint32_t refused = texture_checks::FitsDevice(ready.width, ready.height)) {
      delete[] ready.texels;
      return refused;
    }
    *texels = ready.texels;
    if (encoded) *encoded = std::move(ready.encoded);
    *textureWidth = ready.textureWidth;
    *textureHeight = ready.textureHeight;
    return VL_OK;
  }
  // A file nobody decoded yet has its declared size checked before it is decoded here; a record
  // a worker handed back untrusted goes through the same check. Texels a worker made were checked
  // above by their size (reading the file's header again costs a file open per texture).
  if (const uint32_t refused = texture_checks::BeforeDecode(file)) {
    ReleaseImage(ready.image);
    return refused;
  }
  SKorIMAGE image = ready.image;
  if (!prefetched) {
    const uint32_t imported = vlEngine.imageImporters.LoadFromFile(path.data(), &image);
    if (imported != 0) {
      vl::RecordImageFailure(VL_ERR_IMAGE_NOT_LOADED, file, imported);
      return VL_ERR_IMAGE_NOT_LOADED;
    }
  }
  if (const uint32_t damaged = texture_checks::AfterDecode(image)) {
    ReleaseImage(image);
    return damaged;
  }

  *textureWidth = vl::TextureSide(image.width);
  *textureHeight = vl::TextureSide(image.height);
  *texels =
      new (std::nothrow) unsigned char[static_cast<size_t>(*textureWidth) * *textureHeight * 4];
  if (!*texels) {
    ReleaseImage(image);
    return VL_ERR_OUT_OF_MEMORY;
  }
  vl::CopyImageToTexels(image.data, image.width, image.height, image.bpp, *texels, *textureWidth);
  ReleaseImage(image);
  return VL_OK;
}

// The back end learns that the texels came from a file (Direct3D 9 makes such a texture so
// that it can be made again after the device was lost).
uint32_t CVL_TEXTURE::LoadFromFile(const char* file, bool smooth) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  unsigned char* texels = nullptr;
  uint32_t textureWidth = 0, textureHeight = 0;
  std::vector<unsigned char> encoded;
  if (const uint32_t failed =
          texture_files::LoadTexels(file, &texels, &textureWidth, &textureHeight, &encoded)) {
    if (failed != VL_ERR_IMAGE_NOT_LOADED) vl::RecordImageFailure(failed, file, VL_OK);
    return failed;  // the buffer of an earlier load stays
  }
  delete[] pixels;
  pixels = texels;
  const vl::TextureOps* textures = Textures();
  if (!textures) return VL_ERR_NO_BACKEND;
  return textures->createFromFile(*this, pixels, textureWidth, textureHeight, smooth, file,
                                  encoded);
}

uint32_t CVL_TEXTURE::LoadFromFile(const char* file) { return LoadFromFile(file, false); }

// Enables nothing: texturing is switched on by the drawables and by 2D mode.
void CVL_TEXTURE::Bind() {
  if (const vl::TextureOps* textures = Textures()) textures->bind(*this);
}
