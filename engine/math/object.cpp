// object.cpp - CVL_OBJECT: position, orientation and the per-update turns and speeds.
// Portable: the angle logic of LookAt and the quaternion moves need no device.
#include "vl_camera.h"

#include <cmath>

namespace {

constexpr float kDegToRad = 0.01745329238474369f;  // single-precision pi / 180
constexpr float kQuarterTurn = 1.5707964f;         // float nearest pi / 2
constexpr float kPi = 3.141592653589793f;

// Third row of q's matrix: the direction the object faces.
CVL_VECTOR ThirdRow(const CVL_QUAT& q) {
  return CVL_VECTOR(2.0f * (q.x * q.z - q.w * q.y), 2.0f * (q.y * q.z + q.w * q.x),
                    1.0f - 2.0f * (q.x * q.x + q.y * q.y));
}

// Third row of q after a further turn e (q' = e * q).
CVL_VECTOR TurnedThirdRow(CVL_QUAT q, float a, float b, float c) {
  CVL_QUAT e;
  e.EulerToQuat(a, b, c);
  q.MultQuat(e);
  return ThirdRow(q);
}

// Angle in degrees between the reference (rx, ry) and (dx, dy); false for a zero direction.
bool AngleDegrees(float rx, float ry, float dx, float dy, float* degrees) {
  const float lengths = (rx * rx + ry * ry) * (dx * dx + dy * dy);
  if (!(lengths > 0.0f)) return false;
  float c = (rx * dx + ry * dy) / std::sqrt(lengths);
  if (c > 1.0f) c = 1.0f;  // rounding must not leave acos' domain
  if (c < -1.0f) c = -1.0f;
  *degrees = std::acos(c) / kPi * 180.0f;
  return true;
}

void Move(CVL_VECTOR* position, const CVL_VECTOR& direction, float distance) {
  position->x += direction.x * distance;
  position->y += direction.y * distance;
  position->z += direction.z * distance;
}

}  // namespace

CVL_OBJECT::CVL_OBJECT()
    : orientation(0.0f, 0.0f, 0.0f, 1.0f),
      position(0.0f, 0.0f, 0.0f),
      turn1(0.0f),
      turn2(0.0f),
      turn3(0.0f),
      speedX(0.0f),
      speedY(0.0f),
      speedZ(0.0f),
      factor(1.0f) {}

CVL_OBJECT::~CVL_OBJECT() {}

void CVL_OBJECT::Reset() {
  orientation.Reset();
  position.Reset();
  turn1 = turn2 = turn3 = 0.0f;
  speedX = speedY = speedZ = 0.0f;
}

// Absolute: qX(a1) * qY(a2) (turn3 unused). Incremental: orientation = Euler(a1, a2, a3) * it.
void CVL_OBJECT::Rotate(bool incremental) {
  const float a1 = turn1 * kDegToRad * factor;
  const float a2 = turn2 * kDegToRad * factor;
  const float a3 = turn3 * kDegToRad * factor;
  if (!incremental) {
    orientation.Reset();
    orientation.AxisAngleToQuat(CVL_VECTOR(0.0f, 1.0f, 0.0f), a2);
    CVL_QUAT aboutX;
    aboutX.AxisAngleToQuat(CVL_VECTOR(1.0f, 0.0f, 0.0f), a1);
    orientation.MultQuat(aboutX);
  } else {
    CVL_QUAT step;
    step.EulerToQuat(a1, a2, a3);
    orientation.MultQuat(step);
  }
}

// The X direction is the Z direction turned a quarter about z, which leaves it unchanged.
CVL_VECTOR CVL_OBJECT::GetXUnit() {
  CVL_VECTOR unit(0.0f, 0.0f, 0.0f);
  Move(&unit, TurnedThirdRow(orientation, 0.0f, -kQuarterTurn, 0.0f), 1.0f);
  return unit;
}

CVL_VECTOR CVL_OBJECT::GetYUnit() {
  CVL_VECTOR unit(0.0f, 0.0f, 0.0f);
  Move(&unit, TurnedThirdRow(orientation, kQuarterTurn, 0.0f, 0.0f), 1.0f);
  return unit;
}

CVL_VECTOR CVL_OBJECT::GetZUnit() {
  CVL_VECTOR unit(0.0f, 0.0f, 0.0f);
  Move(&unit, ThirdRow(orientation), 1.0f);
  return unit;
}

void CVL_OBJECT::MoveX(float distance) {
  Move(&position, TurnedThirdRow(orientation, 0.0f, -kQuarterTurn, 0.0f), distance);
}
void CVL_OBJECT::MoveY(float distance) {
  Move(&position, TurnedThirdRow(orientation, kQuarterTurn, 0.0f, 0.0f), distance);
}
void CVL_OBJECT::MoveZ(float distance) { Move(&position, ThirdRow(orientation), distance); }

void CVL_OBJECT::MoveX() { MoveX(speedX * factor); }
void CVL_OBJECT::MoveY() { MoveY(speedY * factor); }
void CVL_OBJECT::MoveZ() { MoveZ(speedZ * factor); }

// Heading from the x-z direction, pitch from the y-z direction. The reference directions are
// formed as (p + 1) - p. A zero direction leaves that angle as it was (no square root of 0).
void CVL_OBJECT::LookAt(float tx, float ty, float tz) {
  const float px = position.x, py = position.y, pz = position.z;
  const float dx = tx - px, dy = ty - py, dz = tz - pz;
  float theta = 0.0f;
  if (AngleDegrees((px + 1.0f) - px, 0.0f, dx, dz, &theta)) {
    float heading = -theta - 90.0f;
    if (pz < 0.0f) heading = -heading - 180.0f;
    orientation.y = heading;
  }
  float phi = 0.0f;
  if (AngleDegrees(0.0f, (pz + 1.0f) - pz, dy, dz, &phi)) orientation.x = 180.0f - phi;
}

void CVL_OBJECT::UpdatePosition() {
  if (speedX != 0.0f) MoveX();
  if (speedY != 0.0f) MoveY();
  if (speedZ != 0.0f) MoveZ();
  speedX = speedY = speedZ = 0.0f;
}

void CVL_OBJECT::UpdatePosition(float dx, float dy, float dz) {
  if (dx != 0.0f) MoveX(dx);
  if (dy != 0.0f) MoveY(dy);
  if (dz != 0.0f) MoveZ(dz);
}
