// vl_particle.h - CVL_PARTICLE: glowing points (point sprites) that shrink with distance.
// One point alone (Render) or a batch (RenderMassBegin, RenderMass..., RenderMassFinish).
// OpenGL: immediate GL_POINTS with GL_ARB_point_parameters. Direct3D 9: a dynamic buffer of
// 2048 points used as a ring of four 512-point segments. One batch at a time, engine-wide.
#pragma once

#include "vl_engine.h"
#include "vl_texture.h"

class VELO_API CVL_PARTICLE {
 public:
  CVL_TEXTURE texture;                   // the particle image
  float maxPointSize;                    // OpenGL: largest point size, read by Create
  uint32_t poolHandle;                   // the engine's own (padding): the point buffer's entry
  IDirect3DVertexBuffer9* vertexBuffer;  // Direct3D 9: the point buffer made by Create
  unsigned int capacity;                 // points the buffer holds: 2048
  unsigned int base;                     // first point of the segment being filled
  unsigned int flush;                    // points per segment and per draw: 512
  unsigned char* writePointer;           // while a segment is locked: where the next point goes
  float size;                            // OpenGL: pixels before attenuation; Direct3D: size/100
  float color[4];                        // r, g, b, a used when no colour is given

  // size and color are the user's: the constructor leaves them as they are.
  CVL_PARTICLE();
  CVL_PARTICLE(const CVL_PARTICLE&) = default;  // shares the texture and the buffer
  CVL_PARTICLE& operator=(const CVL_PARTICLE&) = default;
  virtual ~CVL_PARTICLE();

  // Prepares the back end (after the device is open) and loads the image.
  uint32_t Create(const char* path);
  uint32_t Render(float x, float y, float z, float r, float g, float b, float a);
  uint32_t Render(float x, float y, float z);
  uint32_t RenderMassBegin();
  uint32_t RenderMass(float x, float y, float z, float r, float g, float b, float a);
  uint32_t RenderMass(float x, float y, float z);
  uint32_t RenderMassFinish();
};
