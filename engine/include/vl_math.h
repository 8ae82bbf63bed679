// vl_math.h - CVL_VECTOR, CVL_QUAT, CVL_MATRIX: the engine's float value types.
// Conventions (fixed, relied on by the camera, models and the scene):
//  - CrossVector replaces a by b x a (the reverse of the usual a x b);
//  - MultQuat replaces p by q * p (the argument's rotation is applied after this one's);
//  - EulerToQuat(a, b, c) = qZ(b) * qY(a) * qX(c);
//  - m[4r + c] is row r, column c of a row-major matrix rotating column vectors; OpenGL reads
//    the same array as the inverse rotation; elements 12..14 hold the translation;
//  - MultMatrix(b) is m = B * M (row-major), MatrixInverse only transposes the rotation and
//    negates the translation.
// Angles are radians. Portable: no platform headers.
#pragma once

#include "vl_api.h"

class VELO_API CVL_VECTOR {
 public:
  float x, y, z;

  CVL_VECTOR(float x = 0.0f, float y = 0.0f, float z = 0.0f);
  CVL_VECTOR(const CVL_VECTOR&) = default;
  CVL_VECTOR& operator=(const CVL_VECTOR&) = default;
  virtual ~CVL_VECTOR();

  void Set(float x, float y, float z);
  void Reset();
  float DotProduct(CVL_VECTOR b);
  void CrossVector(CVL_VECTOR b);  // this = b x this
};

class VELO_API CVL_QUAT {
 public:
  float x, y, z, w;  // vector part first, scalar last

  CVL_QUAT(float x = 0.0f, float y = 0.0f, float z = 0.0f, float w = 1.0f);
  CVL_QUAT(const CVL_QUAT&) = default;
  CVL_QUAT& operator=(const CVL_QUAT&) = default;
  virtual ~CVL_QUAT();

  void Set(float x, float y, float z, float w);
  void Reset();
  void CopyQuat(CVL_QUAT q);
  void AxisAngleToQuat(CVL_VECTOR axis, float angle);  // axis used as given (not normalised)
  void EulerToQuat(float a, float b, float c);         // a about y, b about z, c about x
  float MagnitudeQuat();
  void NormaliseQuat();
  void MultQuat(CVL_QUAT q);  // this = q * this
};

class VELO_API CVL_MATRIX {
 public:
  float m[16];

  CVL_MATRIX();
  CVL_MATRIX(const CVL_MATRIX&) = default;
  CVL_MATRIX& operator=(const CVL_MATRIX&) = default;
  virtual ~CVL_MATRIX();

  void LoadIdentity();
  void CopyMatrix(const float* src);
  void MatrixFromAxisAngle(CVL_VECTOR axis, float angle);
  void QuatToMatrix(CVL_QUAT q);
  void MultMatrix(const float* b);  // m = B * M (row-major reading)
  void MatrixInverse();             // exact for a pure rotation or a pure translation only
};
