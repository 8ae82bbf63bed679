// particle_gl.cpp - CVL_PARTICLE on OpenGL: GL_POINTS as point sprites, sized by
// GL_ARB_point_parameters' distance attenuation in batches; a batch's points are gathered and
// drawn with one glDrawArrays at its end.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <vector>

#include "colour_pack.h"
#include "gfx_gl_window.h"
#include "gl_draw_state.h"
#include "particle_backend.h"

namespace particle_gl {

namespace {
// The extension's two entry points, engine-wide: fetched by every Create, used by batches.
PFNGLPOINTPARAMETERFARBPROC glPointParameterfARB = nullptr;
PFNGLPOINTPARAMETERFVARBPROC glPointParameterfvARB = nullptr;

// The render state of points, all of it here: the common state (no fog, no lighting), depth
// tested against the scene but no depth written, the image on point sprites, blending. Ends
// with TearDown, which takes it all back.
void SetUp(CVL_PARTICLE& particle, GLenum sourceFactor, GLenum destFactor) {
  glPushAttrib(gl_state::kDrawAttributes);
  gl_state::SetCommonDrawState();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(sourceFactor, destFactor);
  glEnable(GL_POINT_SPRITE_ARB);
  particle.texture.Bind();
}

// The open batch: its particle and its points, drawn at RenderMassFinish (or when another
// particle's batch begins first).
struct MassPoint {
  GLfloat x, y, z;
  GLfloat r, g, b, a;
};
struct MassBatch {
  const CVL_PARTICLE* particle = nullptr;
  std::vector<MassPoint> points;
};
MassBatch& OpenBatch() {
  static MassBatch batch;
  return batch;
}

// The gathered points in one draw, from client arrays (their state pushed and popped).
void DrawBatch(MassBatch& batch) {
  if (!batch.points.empty()) {
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(MassPoint), &batch.points[0].x);
    glColorPointer(4, GL_FLOAT, sizeof(MassPoint), &batch.points[0].r);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(batch.points.size()));
    glPopClientAttrib();
  }
  batch.points.clear();
  batch.particle = nullptr;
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

// One point of a constant size: no attenuation, the limits GL starts with, the texture
// coordinate of the point's centre (coordinates are not replaced across the point).
uint32_t Render(CVL_PARTICLE& particle, float x, float y, float z, float r, float g, float b,
                float a) {
  SetUp(particle, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (glPointParameterfARB && glPointParameterfvARB) {
    const GLfloat constant[3] = {1.0f, 0.0f, 0.0f};
    glPointParameterfvARB(GL_POINT_DISTANCE_ATTENUATION_ARB, constant);
    glPointParameterfARB(GL_POINT_FADE_THRESHOLD_SIZE_ARB, 1.0f);
    glPointParameterfARB(GL_POINT_SIZE_MIN_ARB, 0.0f);
    glPointParameterfARB(GL_POINT_SIZE_MAX_ARB, particle.maxPointSize);
  }
  glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, 0.0f);
  glTexCoord2f(0.0f, 0.0f);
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
uint32_t RenderMassBegin(CVL_PARTICLE& particle) {
  MassBatch& batch = OpenBatch();
  if (batch.particle) DrawBatch(batch);  // in the state its own begin set, still in place
  SetUp(particle, GL_DST_ALPHA, GL_ONE);
  const GLfloat attenuation[3] = {1.0f, 0.0f, 0.01f};
  glPointParameterfvARB(GL_POINT_DISTANCE_ATTENUATION_ARB, attenuation);
  glPointParameterfARB(GL_POINT_FADE_THRESHOLD_SIZE_ARB, 60.0f);
  glPointParameterfARB(GL_POINT_SIZE_MIN_ARB, 1.0f);
  glPointParameterfARB(GL_POINT_SIZE_MAX_ARB, particle.maxPointSize);
  glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, 1.0f);  // the image spans each point
  glPointSize(particle.size);
  batch.particle = &particle;
  return VL_OK;
}

// A point of the open batch; outside one (no begin, or another particle's), drawn at once in
// whatever state is set.
uint32_t RenderMass(CVL_PARTICLE& particle, float x, float y, float z, float r, float g, float b,
                    float a) {
  MassBatch& batch = OpenBatch();
  if (batch.particle == &particle) {
    batch.points.push_back({x, y, z, vl::ClampColourComponent(r), vl::ClampColourComponent(g),
                            vl::ClampColourComponent(b), vl::ClampColourComponent(a)});
    return VL_OK;
  }
  glBegin(GL_POINTS);
  glColor4f(vl::ClampColourComponent(r), vl::ClampColourComponent(g), vl::ClampColourComponent(b),
            vl::ClampColourComponent(a));
  glVertex3f(x, y, z);
  glEnd();
  return VL_OK;
}

uint32_t RenderMassFinish(CVL_PARTICLE& particle) {
  MassBatch& batch = OpenBatch();
  if (batch.particle == &particle) DrawBatch(batch);
  TearDown();
  return VL_OK;
}

}  // namespace

const vl::ParticleOps kOps = {
    Create, Render, RenderMassBegin, RenderMass, RenderMassFinish, nullptr,
};

}  // namespace particle_gl
