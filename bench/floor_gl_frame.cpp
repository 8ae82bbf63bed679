// floor_gl_frame.cpp - the floor's frame on OpenGL 1.x: a texture made from memory, one blended
// quad with it, one batch of point sprites with distance attenuation.
#include "sv_gl.h"  // GL/gl.h with what Windows needs before it

#include <GL/glext.h>

#include <vector>

#include "floor_gl_frame.h"

bool floor_gl::DrawFrame(int width, int height, ProcAddress proc) {
  auto pointParameterfv =
      reinterpret_cast<PFNGLPOINTPARAMETERFVARBPROC>(proc("glPointParameterfvARB"));
  auto pointParameterf =
      reinterpret_cast<PFNGLPOINTPARAMETERFARBPROC>(proc("glPointParameterfARB"));
  if (!pointParameterfv || !pointParameterf) return false;
  glViewport(0, 0, width, height);
  glClearColor(0.25f, 0.375f, 0.5f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // A 64 x 64 texture, soft towards its edges.
  enum { kSide = 64 };
  std::vector<unsigned char> texels(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      unsigned char* t = &texels[(y * kSide + x) * 4];
      const int edge =
          (x < kSide - 1 - x ? x : kSide - 1 - x) + (y < kSide - 1 - y ? y : kSide - 1 - y);
      t[0] = 255;
      t[1] = static_cast<unsigned char>(128 + x * 2);
      t[2] = static_cast<unsigned char>(128 + y * 2);
      t[3] = static_cast<unsigned char>(edge * 4 > 255 ? 255 : edge * 4);
    }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.data());
  glEnable(GL_TEXTURE_2D);

  // The quad, blended over the middle half of the screen.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-0.5f, -0.5f);
  glTexCoord2f(1, 0);
  glVertex2f(0.5f, -0.5f);
  glTexCoord2f(1, 1);
  glVertex2f(0.5f, 0.5f);
  glTexCoord2f(0, 1);
  glVertex2f(-0.5f, 0.5f);
  glEnd();

  // The point batch: sprites of the same texture, additive, sized by distance.
  glEnable(GL_POINT_SPRITE_ARB);
  glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, 1.0f);
  const GLfloat attenuation[3] = {1.0f, 0.0f, 0.01f};
  pointParameterfv(GL_POINT_DISTANCE_ATTENUATION_ARB, attenuation);
  pointParameterf(GL_POINT_SIZE_MIN_ARB, 1.0f);
  pointParameterf(GL_POINT_SIZE_MAX_ARB, 64.0f);
  glPointSize(16.0f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glBegin(GL_POINTS);
  for (int i = 0; i < 256; ++i)
    glVertex2f(-0.9f + 1.8f * static_cast<float>(i % 16) / 15,
               -0.9f + 1.8f * static_cast<float>(i / 16) / 15);
  glEnd();
  glDisable(GL_POINT_SPRITE_ARB);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  return true;
}
