// object_test.cpp - CVL_OBJECT and CVL_CAMERA without a device: unit vectors, moves, turns,
// LookAt's angle rules and the two Resets.
#include <gtest/gtest.h>

#include <cmath>

#include "vl_camera.h"

namespace {

void ExpectVector(const CVL_VECTOR& v, float x, float y, float z, float eps = 1e-6f) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
}

TEST(ObjectTest, FreshObjectState) {
  CVL_OBJECT o;
  EXPECT_EQ(o.orientation.w, 1.0f);
  EXPECT_EQ(o.factor, 1.0f);
  EXPECT_EQ(o.speedX + o.speedY + o.speedZ + o.turn1 + o.turn2 + o.turn3, 0.0f);
  // X equals Z (the quarter turn is about z); Y is the negated first row.
  ExpectVector(o.GetZUnit(), 0, 0, 1);
  ExpectVector(o.GetXUnit(), 0, 0, 1);
  ExpectVector(o.GetYUnit(), -1, 0, 0);
}

TEST(ObjectTest, UnitVectorsOfATurnedObject) {
  CVL_OBJECT o;
  o.orientation.AxisAngleToQuat(CVL_VECTOR(1, 0, 0), 0.7f);
  const CVL_QUAT q = o.orientation;
  // Z: third row of q's matrix; Y: negated first row.
  ExpectVector(o.GetZUnit(), 2 * (q.x * q.z - q.w * q.y), 2 * (q.y * q.z + q.w * q.x),
               1 - 2 * (q.x * q.x + q.y * q.y));
  ExpectVector(o.GetXUnit(), o.GetZUnit().x, o.GetZUnit().y, o.GetZUnit().z);
  ExpectVector(o.GetYUnit(), -(1 - 2 * (q.y * q.y + q.z * q.z)), -2 * (q.x * q.y - q.w * q.z),
               -2 * (q.x * q.z + q.w * q.y));
}

TEST(ObjectTest, UpdatePositionConsumesSpeedsScaledByFactor) {
  CVL_OBJECT o;
  o.speedZ = 2;
  o.factor = 0.5f;
  o.UpdatePosition();
  ExpectVector(o.position, 0, 0, 1);
  EXPECT_EQ(o.speedZ, 0.0f);
  o.UpdatePosition();
  ExpectVector(o.position, 0, 0, 1);

  CVL_OBJECT p;
  p.speedX = 4;
  p.speedY = 7;
  p.UpdatePosition(0, 0, 3);  // explicit distances, no factor, speeds untouched
  ExpectVector(p.position, 0, 0, 3);
  EXPECT_EQ(p.speedX, 4.0f);
  EXPECT_EQ(p.speedY, 7.0f);
  p.MoveY(2);  // along -x for a fresh orientation
  ExpectVector(p.position, -2, 0, 3);
}

TEST(ObjectTest, RotateAbsoluteAndIncremental) {
  CVL_OBJECT o;
  o.orientation.Set(0.3f, 0.1f, 0.2f, 0.9f);
  o.turn2 = 90;
  o.Rotate(false);  // the quarter turn about y, whatever it was before
  const float h = std::sqrt(0.5f);
  EXPECT_NEAR(o.orientation.x, 0, 1e-6f);
  EXPECT_NEAR(o.orientation.y, h, 1e-6f);
  EXPECT_NEAR(o.orientation.z, 0, 1e-6f);
  EXPECT_NEAR(o.orientation.w, h, 1e-6f);

  // turn1 about x after turn2 about y: qX(a1) * qY(a2).
  CVL_OBJECT both;
  both.turn1 = 90;
  both.turn2 = 90;
  both.Rotate(false);
  EXPECT_NEAR(both.orientation.x, 0.5f, 1e-6f);
  EXPECT_NEAR(both.orientation.y, 0.5f, 1e-6f);
  EXPECT_NEAR(both.orientation.z, 0.5f, 1e-6f);
  EXPECT_NEAR(both.orientation.w, 0.5f, 1e-6f);

  // Incremental: the second Euler argument turns about z; twice 90 is a half turn about z.
  CVL_OBJECT step;
  step.turn2 = 90;
  step.Rotate(true);
  step.Rotate(true);
  EXPECT_NEAR(step.orientation.x, 0, 1e-6f);
  EXPECT_NEAR(step.orientation.y, 0, 1e-6f);
  EXPECT_NEAR(std::fabs(step.orientation.z), 1, 1e-6f);
  EXPECT_NEAR(step.orientation.w, 0, 1e-6f);
}

// Heading -theta - 90, mirrored when the object's own z is below zero; pitch 180 - phi.
TEST(ObjectTest, LookAtAngles) {
  struct Case {
    float px, py, pz, tx, ty, tz, pitch, heading;
  };
  const Case cases[] = {
      {0, 0, 50, 0, 0, 0, 0, -180},           // the scene's camera
      {0, 0, -50, 0, 0, 0, 180, 0},           // behind the origin
      {0, 0, 50, 50, 0, 0, 0, -135},          // theta 45
      {0, 0, 0, 10, 0, 5, 180, -116.56505f},  // theta atan(5 / 10), phi 0
      {0, 10, 50, 0, 10, 0, 0, -180},         // same height
      {0, 50, 50, 0, 0, 0, 45, -180},         // from above: phi 135
  };
  for (const Case& c : cases) {
    CVL_OBJECT o;
    o.position.Set(c.px, c.py, c.pz);
    o.orientation.z = 33;
    o.orientation.w = 7;
    o.LookAt(c.tx, c.ty, c.tz);
    EXPECT_NEAR(o.orientation.x, c.pitch, 1e-3f) << c.px << " " << c.py << " " << c.pz;
    EXPECT_NEAR(o.orientation.y, c.heading, 1e-3f) << c.px << " " << c.py << " " << c.pz;
    EXPECT_EQ(o.orientation.z, 33.0f);  // roll and w untouched
    EXPECT_EQ(o.orientation.w, 7.0f);
  }
}

// A target straight above (dx = dz = 0) leaves the heading; one along x only leaves the pitch.
TEST(ObjectTest, LookAtZeroLengthsKeepTheAngle) {
  CVL_OBJECT above;
  above.orientation.Set(11, 22, 0, 1);
  above.LookAt(0, 5, 0);
  EXPECT_EQ(above.orientation.y, 22.0f);
  EXPECT_TRUE(std::isfinite(above.orientation.x));

  CVL_OBJECT side;
  side.orientation.Set(11, 22, 0, 1);
  side.LookAt(5, 0, 0);
  EXPECT_EQ(side.orientation.x, 11.0f);
  EXPECT_NEAR(side.orientation.y, -90.0f, 1e-4f);

  CVL_OBJECT same;
  same.orientation.Set(11, 22, 0, 1);
  same.LookAt(0, 0, 0);
  EXPECT_EQ(same.orientation.x, 11.0f);
  EXPECT_EQ(same.orientation.y, 22.0f);
}

TEST(CameraTest, ResetKeepsSpeedsObjectResetClearsThem) {
  CVL_CAMERA camera;
  camera.speedX = 5;
  camera.factor = 3;
  camera.turn1 = 4;
  camera.position.Set(1, 2, 3);
  camera.matrix.m[3] = 9;
  camera.Reset();
  EXPECT_EQ(camera.speedX, 5.0f);
  EXPECT_EQ(camera.factor, 3.0f);
  EXPECT_EQ(camera.turn1, 0.0f);
  ExpectVector(camera.position, 0, 0, 0, 0);
  EXPECT_EQ(camera.matrix.m[3], 0.0f);

  CVL_OBJECT object;
  object.speedX = 5;
  object.factor = 3;
  object.Reset();
  EXPECT_EQ(object.speedX, 0.0f);
  EXPECT_EQ(object.factor, 3.0f);
}

TEST(CameraTest, UpdateRotatesThenMoves) {
  CVL_CAMERA camera;
  camera.turn2 = 90;  // a quarter turn about y: z now faces along -x ... third row
  camera.speedZ = 2;
  camera.Update(false);
  const CVL_VECTOR z = camera.GetZUnit();
  ExpectVector(camera.position, 2 * z.x, 2 * z.y, 2 * z.z, 1e-5f);
  EXPECT_NEAR(std::fabs(z.x), 1.0f, 1e-6f);
  EXPECT_EQ(camera.speedZ, 0.0f);
  CVL_CAMERA copy = camera;
  EXPECT_EQ(copy.position.x, camera.position.x);
}

}  // namespace
