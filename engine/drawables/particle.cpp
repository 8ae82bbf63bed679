// particle.cpp - CVL_PARTICLE: construction and the mode-word test that picks the back end for
// each operation (OpenGL first, then Direct3D 9).
#include "vl_particle.h"

#include "particle_backend.h"
#include "texture_texels.h"

namespace {
bool UsesGL() { return (vlEngine.mode & VL_MODE_OPENGL) != 0; }
bool UsesD3D9() { return (vlEngine.mode & VL_MODE_D3D9) != 0; }
}  // namespace

// size and color are deliberately not touched: the user sets them, before or after.
CVL_PARTICLE::CVL_PARTICLE()
    : maxPointSize(0.0f),
      vertexBuffer(nullptr),
      capacity(2048),
      base(0),
      flush(512),
      writePointer(nullptr) {}

// The vertex buffer may be shared with copies; it lives until the device closes.
CVL_PARTICLE::~CVL_PARTICLE() { particle_d3d9::Forget(*this); }

uint32_t CVL_PARTICLE::Create(const char* path) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  uint32_t created;
  if (UsesGL()) {
    created = particle_gl::Create(*this, path);
  } else if (UsesD3D9()) {
    created = particle_d3d9::Create(*this, path);
  } else {
    return VL_ERR_NO_BACKEND;
  }
  vl::ReleaseTexels(texture);  // the device has the image now
  return created;
}

uint32_t CVL_PARTICLE::Render(float x, float y, float z, float r, float g, float b, float a) {
  if (UsesGL()) return particle_gl::Render(*this, x, y, z, r, g, b, a);
  if (UsesD3D9()) return particle_d3d9::Render(*this, x, y, z, r, g, b, a);
  return VL_ERR_NO_BACKEND;
}

uint32_t CVL_PARTICLE::Render(float x, float y, float z) {
  return Render(x, y, z, color[0], color[1], color[2], color[3]);
}

uint32_t CVL_PARTICLE::RenderMassBegin() {
  if (UsesGL()) return particle_gl::RenderMassBegin(*this);
  if (UsesD3D9()) return particle_d3d9::RenderMassBegin(*this);
  return VL_ERR_NO_BACKEND;
}

uint32_t CVL_PARTICLE::RenderMass(float x, float y, float z, float r, float g, float b, float a) {
  if (UsesGL()) return particle_gl::RenderMass(*this, x, y, z, r, g, b, a);
  if (UsesD3D9()) return particle_d3d9::RenderMass(*this, x, y, z, r, g, b, a);
  return VL_ERR_NO_BACKEND;
}

uint32_t CVL_PARTICLE::RenderMass(float x, float y, float z) {
  return RenderMass(x, y, z, color[0], color[1], color[2], color[3]);
}

uint32_t CVL_PARTICLE::RenderMassFinish() {
  if (UsesGL()) return particle_gl::RenderMassFinish(*this);
  if (UsesD3D9()) return particle_d3d9::RenderMassFinish(*this);
  return VL_ERR_NO_BACKEND;
}
