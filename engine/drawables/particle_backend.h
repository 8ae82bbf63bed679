// particle_backend.h - what CVL_PARTICLE asks of the back end chosen at Init (internal).
// particle.cpp calls through the table.
#pragma once

#include "vl_particle.h"

namespace vl {
struct ParticleOps {
  // Prepares the back end's points and loads the image.
  uint32_t (*create)(CVL_PARTICLE& particle, const char* path);
  uint32_t (*render)(CVL_PARTICLE& particle, float x, float y, float z, float r, float g, float b,
                     float a);
  uint32_t (*renderMassBegin)(CVL_PARTICLE& particle);
  uint32_t (*renderMass)(CVL_PARTICLE& particle, float x, float y, float z, float r, float g,
                         float b, float a);
  uint32_t (*renderMassFinish)(CVL_PARTICLE& particle);
  // The particle is going (may be null: nothing to do).
  void (*forget)(const CVL_PARTICLE& particle);
};
}  // namespace vl

namespace particle_gl {
extern const vl::ParticleOps kOps;
// Whether an extension string names an extension (a plain substring search, as the check is).
bool ExtensionListed(const char* extensions, const char* name);
}  // namespace particle_gl

namespace particle_d3d9 {
extern const vl::ParticleOps kOps;
}  // namespace particle_d3d9
