// camera_test.cpp - the scene's camera by pixels on both back ends: at (0, 0, 50) looking at
// the origin, the origin lands at the centre of the screen and x = +10 to its left.
#include <cmath>

#include "device_test.h"

namespace {

// The brightest pixel of the frame (the drawn point's centre, as the mean of the lit pixels).
bool FindPoint(const Frame& frame, double* cx, double* cy) {
  double sx = 0, sy = 0, n = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if (frame.At(x, y).r > 128) {
        sx += x;
        sy += y;
        n += 1;
      }
  if (n == 0) return false;
  *cx = sx / n;
  *cy = sy / n;
  return true;
}

struct Spot {
  double x, y;
};

class CameraDevice : public DeviceTest {
 protected:
  Spot DrawWithCamera(CVL_CAMERA& camera, float x, float y, float z) {
    gfx.SetClearColor(0, 0, 0, 1);
    gfx.RenderBegin();
    EXPECT_TRUE(camera.Apply());
    DrawPoint(x, y, z, 5);
    Spot spot{-1, -1};
    EXPECT_TRUE(FindPoint(ReadFrame(), &spot.x, &spot.y)) << x << "," << y;
    gfx.RenderFinish();
    return spot;
  }
};

// Projection of x at distance 50 with the 65-degree field of view, in window pixels.
double ExpectedColumn(float x) {
  const double f = 1.0 / std::tan(65.0 * 3.14159265358979 / 360.0);
  const double aspect = double(kWidth) / kHeight;
  return (1.0 + x / 50.0 * f / aspect) * kWidth / 2.0;
}

TEST_P(CameraDevice, SceneCameraPutsOriginAtTheCentre) {
  CVL_CAMERA camera;
  camera.position.Set(0, 0, 50);
  camera.LookAt(0, 0, 0);
  ASSERT_FLOAT_EQ(camera.orientation.y, -180.0f);

  const Spot origin = DrawWithCamera(camera, 0, 0, 0);
  EXPECT_NEAR(origin.x, kWidth / 2.0, 1.5);
  EXPECT_NEAR(origin.y, kHeight / 2.0, 1.5);

  // x = +10 appears to the left of the centre (the view looks down -z from +z).
  const Spot right = DrawWithCamera(camera, 10, 0, 0);
  EXPECT_NEAR(right.x, ExpectedColumn(-10), 2.0);
  EXPECT_NEAR(right.y, kHeight / 2.0, 1.5);

  // y = +10 appears above the centre on both back ends.
  const Spot up = DrawWithCamera(camera, 0, 10, 0);
  EXPECT_LT(up.y, kHeight / 2.0 - 20);
  EXPECT_NEAR(up.x, kWidth / 2.0, 1.5);
}

// The roll turns the OpenGL view about z; Direct3D 9 does not use it: a point right of the
// centre moves off the middle row, or stays on it (pixels between it and the row).
struct RowDistance {
  double least, most;
};
const PerBackEnd<RowDistance> kRolledPointFromTheRow = {{20.0, kHeight}, {0.0, 1.5}};

TEST_P(CameraDevice, RollTurnsOnlyTheOpenGLView) {
  CVL_CAMERA camera;
  camera.position.Set(0, 0, 50);
  camera.LookAt(0, 0, 0);
  camera.orientation.z = 30;
  const Spot spot = DrawWithCamera(camera, 10, 0, 0);
  const RowDistance& expected = Expected(kRolledPointFromTheRow);
  const double fromTheRow = std::fabs(spot.y - kHeight / 2.0);
  EXPECT_GE(fromTheRow, expected.least);
  EXPECT_LE(fromTheRow, expected.most);
}

// With no back end Apply does nothing and answers false.
TEST(CameraNoBackEnd, ApplyAnswersFalse) {
  VL_PresetMode(0);
  CVL_CAMERA camera;
  EXPECT_FALSE(camera.Apply());
}

INSTANTIATE_TEST_SUITE_P(BackEnds, CameraDevice, DEVICE_BACKENDS);

}  // namespace
