// matrix.cpp - CVL_MATRIX: sixteen floats, m[4r + c] = row r, column c (row-major reading).
#include "vl_math.h"

CVL_MATRIX::CVL_MATRIX() { LoadIdentity(); }
CVL_MATRIX::~CVL_MATRIX() {}

void CVL_MATRIX::LoadIdentity() {
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void CVL_MATRIX::CopyMatrix(const float* src) {
  for (int i = 0; i < 16; ++i) m[i] = src[i];
}

void CVL_MATRIX::MatrixFromAxisAngle(CVL_VECTOR axis, float angle) {
  CVL_QUAT q;
  q.AxisAngleToQuat(axis, angle);
  QuatToMatrix(q);
}

// The rotation of q for column vectors; q is not normalised first.
void CVL_MATRIX::QuatToMatrix(CVL_QUAT q) {
  const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  const float rows[16] = {1.0f - (yy + zz),
                          xy - wz,
                          xz + wy,
                          0.0f,
                          xy + wz,
                          1.0f - (xx + zz),
                          yz - wx,
                          0.0f,
                          xz - wy,
                          yz + wx,
                          1.0f - (xx + yy),
                          0.0f,
                          0.0f,
                          0.0f,
                          0.0f,
                          1.0f};
  CopyMatrix(rows);
}

// m = B * M0 in the row-major reading (M0 * B as OpenGL reads the arrays).
void CVL_MATRIX::MultMatrix(const float* b) {
  float m0[16];
  for (int i = 0; i < 16; ++i) m0[i] = m[i];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      m[4 * i + j] = b[4 * i] * m0[j] + b[4 * i + 1] * m0[4 + j] + b[4 * i + 2] * m0[8 + j] +
                     b[4 * i + 3] * m0[12 + j];
}

// Transposes the 3x3 rotation and negates the translation without turning it: the true
// inverse only of a pure rotation or a pure translation.
void CVL_MATRIX::MatrixInverse() {
  float s[16];
  for (int i = 0; i < 16; ++i) s[i] = m[i];
  m[1] = s[4];
  m[4] = s[1];
  m[2] = s[8];
  m[8] = s[2];
  m[6] = s[9];
  m[9] = s[6];
  m[12] = -s[12];
  m[13] = -s[13];
  m[14] = -s[14];
}
