// particle_backend.h - the two back-end halves of CVL_PARTICLE (internal). particle.cpp tests
// the mode word once per operation and calls one of these.
#pragma once

#include "vl_particle.h"

namespace particle_gl {
// Checks GL_ARB_point_parameters, fetches its entry points, loads the image, reads the
// largest point size.
uint32_t Create(CVL_PARTICLE& particle, const char* path);
uint32_t Render(CVL_PARTICLE& particle, float x, float y, float z, float r, float g, float b,
                float a);
uint32_t RenderMassBegin(CVL_PARTICLE& particle);
uint32_t RenderMass(CVL_PARTICLE& particle, float x, float y, float z, float r, float g, float b,
                    float a);
uint32_t RenderMassFinish(CVL_PARTICLE& particle);
// Whether an extension string names an extension (a plain substring search, as the check is).
bool ExtensionListed(const char* extensions, const char* name);
}  // namespace particle_gl

namespace particle_d3d9 {
// Makes the 2048-point dynamic buffer, then loads the image.
uint32_t Create(CVL_PARTICLE& particle, const char* path);
uint32_t Render(CVL_PARTICLE& particle, float x, float y, float z, float r, float g, float b,
                float a);
uint32_t RenderMassBegin(CVL_PARTICLE& particle);
uint32_t RenderMass(CVL_PARTICLE& particle, float x, float y, float z, float r, float g, float b,
                    float a);
uint32_t RenderMassFinish(CVL_PARTICLE& particle);
// The particle is going away: the buffers it made stay until the device closes, for its copies.
void Forget(const CVL_PARTICLE& particle);
}  // namespace particle_d3d9
