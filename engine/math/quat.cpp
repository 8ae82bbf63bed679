// quat.cpp - CVL_QUAT: rotation quaternion (x, y, z vector part, w scalar part).
#include "vl_math.h"

#include <cmath>

CVL_QUAT::CVL_QUAT(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
CVL_QUAT::~CVL_QUAT() {}

void CVL_QUAT::Set(float nx, float ny, float nz, float nw) {
  x = nx;
  y = ny;
  z = nz;
  w = nw;
}

void CVL_QUAT::Reset() { Set(0.0f, 0.0f, 0.0f, 1.0f); }

void CVL_QUAT::CopyQuat(CVL_QUAT q) { Set(q.x, q.y, q.z, q.w); }

// The axis is taken as given, so only a unit axis yields a unit quaternion.
void CVL_QUAT::AxisAngleToQuat(CVL_VECTOR axis, float angle) {
  const float half = angle * 0.5f;
  const float s = std::sin(half);
  Set(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
}

// qZ(b) * qY(a) * qX(c): c turns about x first, then a about y, then b about z.
void CVL_QUAT::EulerToQuat(float a, float b, float c) {
  const float ha = a / 2.0f, hb = b / 2.0f, hc = c / 2.0f;
  const float ca = std::cos(ha), sa = std::sin(ha);
  const float cb = std::cos(hb), sb = std::sin(hb);
  const float cc = std::cos(hc), sc = std::sin(hc);
  w = ca * cb * cc + sa * sb * sc;
  x = ca * cb * sc - sa * sb * cc;
  y = ca * sb * sc + sa * cb * cc;
  z = ca * sb * cc - sa * cb * sc;
}

float CVL_QUAT::MagnitudeQuat() { return std::sqrt(w * w + x * x + y * y + z * z); }

// Divides by the magnitude taken once; the zero quaternion yields non-finite members.
void CVL_QUAT::NormaliseQuat() {
  const float magnitude = MagnitudeQuat();
  w /= magnitude;
  x /= magnitude;
  y /= magnitude;
  z /= magnitude;
}

// this = q * this (Hamilton product, the argument on the left): q's rotation comes after.
// The engine's reversed cross product gives qv x pv when called on pv with qv.
void CVL_QUAT::MultQuat(CVL_QUAT q) {
  CVL_VECTOR pv(x, y, z);
  const CVL_VECTOR qv(q.x, q.y, q.z);
  const float newW = q.w * w - pv.DotProduct(qv);
  CVL_VECTOR cross = pv;
  cross.CrossVector(qv);  // qv x pv
  CVL_QUAT result(cross.x + w * qv.x + q.w * pv.x, cross.y + w * qv.y + q.w * pv.y,
                  cross.z + w * qv.z + q.w * pv.z, newW);
  CopyQuat(result);
}
