// particle.cpp - CVL_PARTICLE: construction; every operation goes to the particle operations
// of the back end chosen at Init.
#include "vl_particle.h"

#include "backend.h"
#include "particle_backend.h"
#include "texture_texels.h"

namespace {
const vl::ParticleOps* Particles() {
  const vl::BackEnd* backEnd = vl::CurrentBackEnd();
  return backEnd ? backEnd->particle : nullptr;
}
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
CVL_PARTICLE::~CVL_PARTICLE() {
  for (const vl::BackEnd* backEnd : vl::AllBackEnds())
    if (backEnd->particle->forget) backEnd->particle->forget(*this);
}

uint32_t CVL_PARTICLE::Create(const char* path) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  const vl::ParticleOps* particles = Particles();
  if (!particles) return VL_ERR_NO_BACKEND;
  const uint32_t created = particles->create(*this, path);
  vl::ReleaseTexels(texture);  // the device has the image now
  return created;
}

uint32_t CVL_PARTICLE::Render(float x, float y, float z, float r, float g, float b, float a) {
  const vl::ParticleOps* particles = Particles();
  if (!particles) return VL_ERR_NO_BACKEND;
  return particles->render(*this, x, y, z, r, g, b, a);
}

uint32_t CVL_PARTICLE::Render(float x, float y, float z) {
  return Render(x, y, z, color[0], color[1], color[2], color[3]);
}

uint32_t CVL_PARTICLE::RenderMassBegin() {
  const vl::ParticleOps* particles = Particles();
  if (!particles) return VL_ERR_NO_BACKEND;
  return particles->renderMassBegin(*this);
}

uint32_t CVL_PARTICLE::RenderMass(float x, float y, float z, float r, float g, float b, float a) {
  const vl::ParticleOps* particles = Particles();
  if (!particles) return VL_ERR_NO_BACKEND;
  return particles->renderMass(*this, x, y, z, r, g, b, a);
}

uint32_t CVL_PARTICLE::RenderMass(float x, float y, float z) {
  return RenderMass(x, y, z, color[0], color[1], color[2], color[3]);
}

uint32_t CVL_PARTICLE::RenderMassFinish() {
  const vl::ParticleOps* particles = Particles();
  if (!particles) return VL_ERR_NO_BACKEND;
  return particles->renderMassFinish(*this);
}
