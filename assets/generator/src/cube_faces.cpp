// Corner tables of the sky box planes (texture coordinate, position on a box of half-size 1).
#include "cube_faces.h"

#include <cmath>

const char* const kFaceNames[kFaceCount] = {"Front", "Back", "Left", "Right", "Top", "Bottom"};

namespace {

struct Corner {
  float u, v, x, y, z;
};

// Direct3D 9 vertex buffer, planes in the order Front, Back, Left, Right, Top, Bottom.
const Corner kD3D9Corners[kFaceCount][4] = {
    {{0, 0, -1, 1, 1}, {1, 0, 1, 1, 1}, {0, 1, -1, -1, 1}, {1, 1, 1, -1, 1}},
    {{0, 0, 1, 1, -1}, {1, 0, -1, 1, -1}, {0, 1, 1, -1, -1}, {1, 1, -1, -1, -1}},
    {{0, 0, -1, 1, -1}, {1, 0, -1, 1, 1}, {0, 1, -1, -1, -1}, {1, 1, -1, -1, 1}},
    {{0, 0, 1, 1, 1}, {1, 0, 1, 1, -1}, {0, 1, 1, -1, 1}, {1, 1, 1, -1, -1}},
    {{0, 0, -1, 1, -1}, {1, 0, 1, 1, -1}, {0, 1, -1, 1, 1}, {1, 1, 1, 1, 1}},
    {{0, 0, -1, -1, 1}, {1, 0, 1, -1, 1}, {0, 1, -1, -1, -1}, {1, 1, 1, -1, -1}},
};

// OpenGL display list, by the image each quad carries (same plane order as above).
const Corner kOpenGLCorners[kFaceCount][4] = {
    {{1, 1, -1, -1, 1}, {1, 0, -1, 1, 1}, {0, 0, 1, 1, 1}, {0, 1, 1, -1, 1}},      // Front, z = +a
    {{0, 1, -1, -1, -1}, {0, 0, -1, 1, -1}, {1, 0, 1, 1, -1}, {1, 1, 1, -1, -1}},  // Back, z = -a
    {{1, 1, 1, -1, 1}, {1, 0, 1, 1, 1}, {0, 0, 1, 1, -1}, {0, 1, 1, -1, -1}},      // Left, x = +a
    {{1, 1, -1, -1, -1}, {1, 0, -1, 1, -1}, {0, 0, -1, 1, 1}, {0, 1, -1, -1, 1}},  // Right, x = -a
    {{1, 1, 1, 1, -1}, {1, 0, 1, 1, 1}, {0, 0, -1, 1, 1}, {0, 1, -1, 1, -1}},      // Top, y = +a
    {{0, 0, 1, -1, 1}, {0, 1, 1, -1, -1}, {1, 1, -1, -1, -1}, {1, 0, -1, -1, 1}},  // Bottom, y = -a
};

struct Frame {
  Vec3 origin, du, dv, normal;
};

Frame MakeFrame(const Corner corners[4]) {
  Vec3 p[2][2];
  for (int i = 0; i < 4; ++i)
    p[corners[i].u > 0.5f][corners[i].v > 0.5f] = Vec3(corners[i].x, corners[i].y, corners[i].z);
  Frame f;
  f.origin = p[0][0];
  f.du = p[1][0] - p[0][0];
  f.dv = p[0][1] - p[0][0];
  f.normal = (p[0][0] + p[1][1]) * 0.5f;
  return f;
}

struct Frames {
  Frame f[2][kFaceCount];
  Frames() {
    for (int i = 0; i < kFaceCount; ++i) {
      f[kD3D9][i] = MakeFrame(kD3D9Corners[i]);
      f[kOpenGL][i] = MakeFrame(kOpenGLCorners[i]);
    }
  }
};

const Frames& AllFrames() {
  static const Frames frames;
  return frames;
}

}  // namespace

Vec3 FacePoint(BackEnd backEnd, Face face, float u, float v) {
  const Frame& f = AllFrames().f[backEnd][face];
  return f.origin + f.du * u + f.dv * v;
}

Vec3 TexelDirection(BackEnd backEnd, Face face, int x, int y, int n) {
  return Normalize(FacePoint(backEnd, face, (x + 0.5f) / n, (y + 0.5f) / n));
}

Face DirectionToFace(BackEnd backEnd, Vec3 d, float* u, float* v) {
  const Frames& all = AllFrames();
  int best = 0;
  float bestDot = -2;
  for (int i = 0; i < kFaceCount; ++i) {
    float k = Dot(d, all.f[backEnd][i].normal);
    if (k > bestDot) {
      bestDot = k;
      best = i;
    }
  }
  const Frame& f = all.f[backEnd][best];
  Vec3 p = d * (1.0f / bestDot) - f.origin;  // on the plane
  *u = Dot(p, f.du) * 0.25f;                 // |du| = |dv| = 2
  *v = Dot(p, f.dv) * 0.25f;
  return static_cast<Face>(best);
}

float RimWeight(Vec3 d) {
  if (d.y <= 0) return 1.0f;
  float m = std::max(std::fabs(d.x), std::fabs(d.z)) / d.y;  // 1 on the rim of the Top plane
  if (m <= 0) return 1.0f;
  float band = 1.0f - Smoothstep(0.02f, 0.22f, std::fabs(std::log(m)));
  float side = 0.5f + 0.5f * std::sin(std::atan2(d.z, d.x));  // side(HalfTurn(d)) = 1 - side(d)
  return 1.0f - band * (1.0f - side);
}
