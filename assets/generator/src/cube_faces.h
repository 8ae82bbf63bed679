// The six planes of a sky set and where each texel lands on the box, for both back ends of the
// engine. The corner tables are the engine's own (the Direct3D 9 vertex buffer and the OpenGL
// display list); the generator paints each texel from the direction that it lands on under
// Direct3D 9, the default back end.
#pragma once
#include "vec3.h"

enum Face { kFront, kBack, kLeft, kRight, kTop, kBottom, kFaceCount };
enum BackEnd { kD3D9, kOpenGL };

extern const char* const kFaceNames[kFaceCount];  // "Front", ..., the XML element prefixes

// Point of the box (on the cube of half-size 1) where texture coordinate (u, v) of `face` lies.
Vec3 FacePoint(BackEnd backEnd, Face face, float u, float v);
// Direction of texel (x, y) of an n x n face image (texel centres at (i + 0.5) / n).
Vec3 TexelDirection(BackEnd backEnd, Face face, int x, int y, int n);
// The face and texture coordinate that direction `d` hits. Returns the face.
Face DirectionToFace(BackEnd backEnd, Vec3 d, float* u, float* v);

// The OpenGL table turns the Top image half a turn about the vertical axis relative to the
// other five planes (as seen from the Direct3D 9 arrangement). Where the Top image meets the side
// images, content that is the same after a half turn about the vertical axis meets itself on
// both back ends. RimWeight gives, for a direction, how much of the field's own value it keeps
// (the rest comes from the half-turned direction, HalfTurn(d)); on the Top rim the two weights
// of d and HalfTurn(d) add up to one, so the mixed field is symmetric there.
float RimWeight(Vec3 d);
inline Vec3 HalfTurn(Vec3 d) { return {-d.x, d.y, -d.z}; }
