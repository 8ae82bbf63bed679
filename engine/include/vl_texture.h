// vl_texture.h - CVL_TEXTURE: a texture of the open back end and its RGBA texel buffer.
#pragma once

#include "vl_engine.h"

constexpr uint32_t VL_NO_TEXTURE = 54623;  // glTexture before any Create (0 is a valid name)

// The five fields keep their places; poolHandle sits in the padding before `pixels`, so the
// record's size and offsets are those of the five alone.
class VELO_API CVL_TEXTURE {
 public:
  uint32_t glTexture;  // OpenGL texture name, VL_NO_TEXTURE when none
  uint32_t width;      // texels of the last Create
  uint32_t height;
  uint32_t poolHandle;            // the engine's own: its entry in the back end's texture pool
  unsigned char* pixels;          // RGBA buffer made by LoadFromFile (kept: fonts measure glyphs)
  IDirect3DTexture9* d3dTexture;  // Direct3D texture or none

  CVL_TEXTURE();
  CVL_TEXTURE(const CVL_TEXTURE&) = default;  // shares the back-end texture and buffer
  CVL_TEXTURE& operator=(const CVL_TEXTURE&) = default;
  virtual ~CVL_TEXTURE();  // releases nothing: textures live until the device closes

  // Makes a texture from width x height RGBA texels. On Direct3D 9 the caller's buffer is
  // turned into BGRA in place.
  uint32_t Create(unsigned char* pixels, uint32_t width, uint32_t height, bool smooth);
  // Decodes an image through the engine's image importers, pads it to powers of two, Create.
  uint32_t LoadFromFile(const char* file, bool smooth);
  uint32_t LoadFromFile(const char* file);
  void Bind();
};
