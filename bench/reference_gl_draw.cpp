// reference_gl_draw.cpp - the reference frame on OpenGL 1.x: textured quads for the sky faces,
// GL_POINTS as point sprites with distance attenuation, a 2D quad for the logo.
#include "sv_gl.h"  // GL/gl.h with what Windows needs before it

#include <GL/glext.h>
#include <GL/glu.h>

#include "reference_gl_draw.h"

#include <vector>

namespace reference_gl {

namespace {

// Draws the whole frame from file-wide state that MakeTextures fills once and DrawFrame then
// reads. MakeTextures has to succeed first, with the same context current, because the texture
// names and the point parameter functions come from it. DrawFrame paints back to front: sky sets
// without depth, then the stars, then the logo in pixel coordinates. Each part relies on some
// state the part before it left, so their order matters.
int screenW = 0, screenH = 0;
bool empty = false;
int starCount = 0;
struct Sky {
  float distance;
  bool blend;
  GLuint faces[6];
};
std::vector<Sky> skies;
GLuint particle = 0, logo = 0;
unsigned logoW = 0, logoH = 0;
PFNGLPOINTPARAMETERFVARBPROC pointParameterfv = nullptr;
PFNGLPOINTPARAMETERFARBPROC pointParameterf = nullptr;

GLuint Texture(const RefImage& image, bool smooth) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  // Only level 0 is loaded below. OpenGL's default minifying filter wants mipmaps, and with it the
  // texture would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  return name;
}

// One face of a box of half side d around the origin, as four corners.
void Face(int face, float d) {
  static const float corners[6][4][3] = {
      {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},  // front
      {{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}},      // back
      {{-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}},  // left
      {{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}},      // right
      {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},      // top
      {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},  // bottom
  };
  // Image rows start at the top, so t = 0 is the upper edge: the two lower corners of a face,
  // which come first, take t = 1.
  static const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  glBegin(GL_QUADS);
  for (int c = 0; c < 4; ++c) {
    glTexCoord2f(uv[c][0], uv[c][1]);
    glVertex3f(corners[face][c][0] * d, corners[face][c][1] * d, corners[face][c][2] * d);
  }
  glEnd();
}

}  // namespace

bool MakeTextures(const RefScene& scene, int width, int height, ProcAddress proc) {
  screenW = width;
  screenH = height;
  empty = scene.empty;
  starCount = scene.stars;
  glViewport(0, 0, width, height);
  // The empty frame is not black, so that it can be seen from outside.
  if (empty) {
    glClearColor(0.125f, 0.1875f, 0.25f, 1);
    return true;
  }
  glClearColor(0, 0, 0, 1);

  pointParameterfv = reinterpret_cast<PFNGLPOINTPARAMETERFVARBPROC>(proc("glPointParameterfvARB"));
  pointParameterf = reinterpret_cast<PFNGLPOINTPARAMETERFARBPROC>(proc("glPointParameterfARB"));
  if (!pointParameterfv || !pointParameterf) return false;
  for (const RefSky& s : scene.skies) {
    Sky sky = {s.distance, s.blend, {}};
    for (int f = 0; f < 6; ++f) sky.faces[f] = Texture(s.faces[f], true);
    skies.push_back(sky);
  }
  particle = Texture(scene.particle, false);
  logo = Texture(scene.logo, false);
  logoW = scene.logo.width;
  logoH = scene.logo.height;
  return true;
}

void DrawFrame(float seconds) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // MakeTextures returned early for the empty scene, so the point parameter functions are still
  // null here.
  if (empty) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(screenW) / screenH, 0.1, 30000.0);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);

  // Sky sets: turned, never nearer; no depth.
  glDisable(GL_DEPTH_TEST);
  // Depth writes stay off until after the stars.
  glDepthMask(GL_FALSE);
  for (size_t k = 0; k < skies.size(); ++k) {
    glLoadIdentity();
    // Degrees: set k turns at 2 * (k + 1) a second, so after 10 seconds the first set stands at 20
    // and the fourth at 80.
    glRotatef(seconds * 2.0f * static_cast<float>(k + 1), 0, 1, 0);
    if (skies[k].blend) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
      glDisable(GL_BLEND);
    }
    // The texture is multiplied by the current colour, which the stars of the last frame left at
    // 0.75.
    glColor4f(1, 1, 1, 1);
    for (int f = 0; f < 6; ++f) {
      glBindTexture(GL_TEXTURE_2D, skies[k].faces[f]);
      // The distance is the full side of the box: 100 gives a half side of 50.
      Face(f, skies[k].distance * 0.5f);
    }
  }

  // Stars: one batch of point sprites.
  glLoadIdentity();
  // StarPosition gives z from 0 down to -156, so the stars lie 120 to 276 deep.
  glTranslatef(0, 0, -120);
  glEnable(GL_DEPTH_TEST);
  // With depth writes off the stars do not hide one another; they add up whatever their order.
  glEnable(GL_BLEND);
  glBlendFunc(GL_DST_ALPHA, GL_ONE);
  glEnable(GL_POINT_SPRITE_ARB);
  // Runs the texture coordinates across each point; otherwise a whole sprite would show a single
  // texel's colour.
  glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, 1.0f);
  // Size is 350 / sqrt(1 + 0.01 * d * d): about 29 pixels at distance 120 and 13 at 276, then held
  // between 1 and 255.
  const GLfloat attenuation[3] = {1.0f, 0.0f, 0.01f};
  pointParameterfv(GL_POINT_DISTANCE_ATTENUATION_ARB, attenuation);
  pointParameterf(GL_POINT_SIZE_MIN_ARB, 1.0f);
  pointParameterf(GL_POINT_SIZE_MAX_ARB, 255.0f);
  glPointSize(350.0f);
  glBindTexture(GL_TEXTURE_2D, particle);
  glBegin(GL_POINTS);
  for (int i = 0; i < starCount; ++i) {
    float x, y, z;
    StarPosition(i, seconds, x, y, z);
    glColor4f(0.75f, 0.75f, 0.75f, 0.9f);
    glVertex3f(x, y, z);
  }
  glEnd();
  glDisable(GL_POINT_SPRITE_ARB);
  // glClear obeys the depth mask too, so it must be on again before the next frame clears.
  glDepthMask(GL_TRUE);

  // Logo: screen pixels, 270 and 180 in from the corner.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit is one pixel and y runs downwards, so the image's first row comes out on top.
  glOrtho(0, screenW, screenH, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindTexture(GL_TEXTURE_2D, logo);
  // At 800 x 600 the upper left corner is (530, 420). The logo's size includes its padding, whose
  // zero alpha leaves the picture as it was.
  const float x = static_cast<float>(screenW - 270), y = static_cast<float>(screenH - 180);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(x, y);
  glTexCoord2f(1, 0);
  glVertex2f(x + logoW, y);
  glTexCoord2f(1, 1);
  glVertex2f(x + logoW, y + logoH);
  glTexCoord2f(0, 1);
  glVertex2f(x, y + logoH);
  glEnd();
  glDisable(GL_BLEND);
}

}  // namespace reference_gl
