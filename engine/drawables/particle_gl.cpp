// particle_gl.cpp - CVL_PARTICLE on OpenGL: immediate-mode GL_POINTS as point sprites, sized by
// GL_ARB_point_parameters' distance attenuation in batches.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "colour_pack.h"
#include "gfx_gl_window.h"
#include "particle_backend.h"

namespace particle_gl {

namespace {
// The extension's two entry points, engine-wide: fetched by every Create, used by batches.
PFNGLPOINTPARAMETERFARBPROC glPointParameterfARB = nullptr;
PFNGLPOINTPARAMETERFVARBPROC glPointParameterfvARB = nullptr;

// Points are depth-tested against the scene but write no depth. Ends with TearDown.
void SetUp(CVL_PARTICLE& particle, GLenum sourceFactor, GLenum destFactor) {
  glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_FOG_BIT |
               GL_LIGHTING_BIT);
  glDisable(GL_FOG);
  glDisable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(sourceFactor, destFactor);
  glEnable(GL_POINT_SPRITE_ARB);
  particle.texture.Bind();
}

void TearDown() {
  glDisable(GL_POINT_SPRITE_ARB);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glPopAttrib();
}
}  // namespace

bool ExtensionListed(const char* extensions, const char* name) {
  return extensions && std::strstr(extensions, name) != nullptr;
}

namespace {

uint32_t Create(CVL_PARTICLE& particle, const char* path) {
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!ExtensionListed(extensions, "GL_ARB_point_parameters")) return VL_ERR_NO_POINT_PARAMETERS;
  glPointParameterfARB = reinterpret_cast<PFNGLPOINTPARAMETERFARBPROC>(
      gl_window::GetProcAddress("glPointParameterfARB"));
  if (!glPointParameterfARB) return VL_ERR_NO_POINT_PARAMETERF;
  glPointParameterfvARB = reinterpret_cast<PFNGLPOINTPARAMETERFVARBPROC>(
      gl_window::GetProcAddress("glPointParameterfvARB"));
  if (!glPointParameterfvARB) return VL_ERR_NO_POINT_PARAMETERFV;

  const uint32_t loaded = particle.texture.LoadFromFile(path);
  if (loaded != VL_OK) return loaded;
  glGetFloatv(GL_POINT_SIZE_MAX_ARB, &particle.maxPointSize);
  glPointSize(particle.maxPointSize);
  return VL_OK;
}

// No point parameters here: attenuation, limits and coordinate replacement are whatever the GL
// state holds (a batch leaves its own in force).
uint32_t Render(CVL_PARTICLE& particle, float x, float y, float z, float r, float g, float b,
                float a) {
  SetUp(particle, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glPointSize(particle.size);
  glColor4f(vl::ClampColourComponent(r), vl::ClampColourComponent(g), vl::ClampColourComponent(b),
            vl::ClampColourComponent(a));
  glBegin(GL_POINTS);
  glVertex3f(x, y, z);
  glEnd();
  TearDown();
  return VL_OK;
}

// A point's size is size / sqrt(1 + 0.01 d^2) at eye distance d, between 1 and maxPointSize.
// These parameters are not among the pushed attributes and stay in force after the batch.
uint32_t RenderMassBegin(CVL_PARTICLE& particle) {
  SetUp(particle, GL_DST_ALPHA, GL_ONE);
  const GLfloat attenuation[3] = {1.0f, 0.0f, 0.01f};
  glPointParameterfvARB(GL_POINT_DISTANCE_ATTENUATION_ARB, attenuation);
  glPointParameterfARB(GL_POINT_FADE_THRESHOLD_SIZE_ARB, 60.0f);
  glPointParameterfARB(GL_POINT_SIZE_MIN_ARB, 1.0f);
  glPointParameterfARB(GL_POINT_SIZE_MAX_ARB, particle.maxPointSize);
  glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, 1.0f);  // the image spans each point
  glPointSize(particle.size);
  return VL_OK;
}

uint32_t RenderMass(CVL_PARTICLE&, float x, float y, float z, float r, float g, float b, float a) {
  glBegin(GL_POINTS);
  glColor4f(vl::ClampColourComponent(r), vl::ClampColourComponent(g), vl::ClampColourComponent(b),
            vl::ClampColourComponent(a));
  glVertex3f(x, y, z);
  glEnd();
  return VL_OK;
}

uint32_t RenderMassFinish(CVL_PARTICLE&) {
  TearDown();
  return VL_OK;
}

}  // namespace

const vl::ParticleOps kOps = {
    Create, Render, RenderMassBegin, RenderMass, RenderMassFinish, nullptr,
};

}  // namespace particle_gl
