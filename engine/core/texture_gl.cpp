// texture_gl.cpp - CVL_TEXTURE on OpenGL: one level, RGBA, nearest or linear filtering. Texture
// names live in the back end's pool of GL names (gl_names), with the object that made them.
#include "texture_backend.h"

#include <GL/gl.h>

#include "gl_names.h"

namespace texture_gl {

namespace {

// Replaces the object's texture, which its copies share too (name 54623 means none). A name of
// another context, or of a closed one, is not deleted: it may belong to someone else now.
// Leaves the texture matrix selected and the new texture bound.
uint32_t Create(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width, uint32_t height,
                bool smooth) {
  gl_names::ReleaseAny(texture.poolHandle);
  texture.poolHandle = vl::kNoHandle;
  glMatrixMode(GL_TEXTURE);
  GLuint name = 0;
  glGenTextures(1, &name);
  texture.glTexture = name;
  texture.poolHandle = gl_names::Add(gl_names::Kind::kTexture, name, 1, &texture);
  glBindTexture(GL_TEXTURE_2D, name);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height),
               0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  texture.width = width;
  texture.height = height;
  return VL_OK;
}

// OpenGL keeps the texels of its textures itself: one made from a file is made as any other.
uint32_t CreateFromFile(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width,
                        uint32_t height, bool smooth, const char*, std::vector<unsigned char>&) {
  return Create(texture, pixels, width, height, smooth);
}

// An object that never got a texture binds its name as it is (54623); a copy whose texture went
// binds none, never the texture that took its name since.
void Bind(const CVL_TEXTURE& texture) {
  const GLuint name =
      texture.poolHandle == vl::kNoHandle ? texture.glTexture : gl_names::First(texture.poolHandle);
  glBindTexture(GL_TEXTURE_2D, name);
}

void Release(CVL_TEXTURE& texture) {
  if (gl_names::Release(texture.poolHandle, &texture)) texture.poolHandle = vl::kNoHandle;
}

}  // namespace

const vl::TextureOps kOps = {Create, CreateFromFile, Bind, nullptr, Release};

}  // namespace texture_gl
