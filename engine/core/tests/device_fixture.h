// device_fixture.h - a real window and device for the engine's device tests (under Wine, and
// natively on Mesa), with pixel read-back on either back end. What differs per system is in
// device_fixture_win32.cpp and device_fixture_x11.cpp (and the drawables' test_window.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "VELO.h"
#include "sv_gl.h"
#include "test_window.h"

// Window size of the device tests; the display (Xvfb) is 1280 x 1024 with refresh rate 0.
constexpr int kTestWidth = 640;
constexpr int kTestHeight = 480;
constexpr int kDisplayWidth = 1280;
constexpr int kDisplayHeight = 1024;

struct Rgb {
  int r, g, b;
};

// A visible popup window at the top-left of the screen; one per device (a window takes only
// one pixel format).
VL_WINDOW CreateTestWindow(int width = kTestWidth, int height = kTestHeight);
void PumpMessages();

// Colour of the pixel (x, y), counted from the top-left, of the frame being drawn (the back
// buffer before RenderFinish).
Rgb ReadPixel(int x, int y);
// The whole back buffer, rows top first, RGB.
std::vector<Rgb> ReadFrame(int width, int height);

// Draws one point of the given pixel size at (x, y, z) in white with lighting off.
void DrawPoint(float x, float y, float z, float size);
void DrawPointGL(float x, float y, float z, float size);  // the OpenGL half
// Draws a solid white quad in 2D screen pixels (Set2DMode active).
void DrawScreenQuad2D(float left, float top, float right, float bottom);

// Opens a windowed device of the given back end (1 OpenGL, 2 Direct3D 9) on a fresh window,
// with the scene's set-up: Resize and SetProjection to the window size.
class DeviceTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override;
  void TearDown() override;
  bool IsGL() const { return GetParam() == VL_MODE_OPENGL; }
  uint32_t OpenDevice(uint16_t bits = 32);

  CVL_GFX gfx;
  VL_WINDOW window = VL_NO_WINDOW;
};

std::string BackEndName(const ::testing::TestParamInfo<int>& info);
// The back ends of this build (both on Windows, OpenGL on Linux) as the tests' parameters.
std::vector<int> DeviceBackEnds();
#define DEVICE_BACKENDS ::testing::ValuesIn(DeviceBackEnds()), BackEndName
