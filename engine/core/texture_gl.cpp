// texture_gl.cpp - CVL_TEXTURE on OpenGL: one level, RGBA, nearest or linear filtering.
#include "texture_backend.h"

#include <GL/gl.h>

// Replaces the object's texture (name 54623 means none; name 0 is ignored by OpenGL). Leaves
// the texture matrix selected and the new texture bound.
namespace texture_gl {

namespace {

uint32_t Create(CVL_TEXTURE& texture, unsigned char* pixels, uint32_t width, uint32_t height,
                bool smooth) {
  if (texture.glTexture != VL_NO_TEXTURE) {
    const GLuint old = texture.glTexture;
    glDeleteTextures(1, &old);
  }
  glMatrixMode(GL_TEXTURE);
  GLuint name = 0;
  glGenTextures(1, &name);
  texture.glTexture = name;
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
                        uint32_t height, bool smooth, const char*) {
  return Create(texture, pixels, width, height, smooth);
}

void Bind(const CVL_TEXTURE& texture) { glBindTexture(GL_TEXTURE_2D, texture.glTexture); }

}  // namespace

const vl::TextureOps kOps = {Create, CreateFromFile, Bind, nullptr};

}  // namespace texture_gl
