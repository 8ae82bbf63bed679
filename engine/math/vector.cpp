// vector.cpp - CVL_VECTOR: three floats with the engine's reversed cross product.
#include "vl_math.h"

CVL_VECTOR::CVL_VECTOR(float x, float y, float z) : x(x), y(y), z(z) {}
CVL_VECTOR::~CVL_VECTOR() {}

void CVL_VECTOR::Set(float nx, float ny, float nz) {
  x = nx;
  y = ny;
  z = nz;
}

void CVL_VECTOR::Reset() { Set(0.0f, 0.0f, 0.0f); }

float CVL_VECTOR::DotProduct(CVL_VECTOR b) { return x * b.x + y * b.y + z * b.z; }

// this = b x this: all inputs are read before a member is written.
void CVL_VECTOR::CrossVector(CVL_VECTOR b) {
  const float ax = x, ay = y, az = z;
  x = az * b.y - ay * b.z;
  y = ax * b.z - az * b.x;
  z = ay * b.x - ax * b.y;
}
