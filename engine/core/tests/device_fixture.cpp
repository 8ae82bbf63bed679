// device_fixture.cpp - device and pixel read-back for the device tests (their windows and the
// Direct3D half of DrawPoint are in device_fixture_win32.cpp and device_fixture_x11.cpp).
#include "device_fixture.h"

std::vector<Rgb> ReadFrame(int width, int height) {
  std::vector<Rgb> frame(static_cast<size_t>(width) * height, Rgb{-1, -1, -1});
  std::vector<uint8_t> rgb;
  if (!ReadDeviceFrame(width, height, rgb)) return frame;
  for (size_t i = 0; i < frame.size(); ++i)
    frame[i] = Rgb{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]};
  return frame;
}

Rgb ReadPixel(int x, int y) {
  const std::vector<Rgb> frame = ReadFrame(kTestWidth, kTestHeight);
  return frame[y * kTestWidth + x];
}

void DrawScreenQuad2D(float left, float top, float right, float bottom) {
  glDisable(GL_TEXTURE_2D);
  glColor3f(1, 1, 1);
  glBegin(GL_QUADS);
  glVertex2f(left, top);  // counter-clockwise as seen on the screen (y grows downward)
  glVertex2f(left, bottom);
  glVertex2f(right, bottom);
  glVertex2f(right, top);
  glEnd();
}

void DeviceTest::SetUp() {
  VL_Init(false);
  window = CreateTestWindow();
  ASSERT_NE(window, VL_NO_WINDOW);
}

void DeviceTest::TearDown() {
  gfx.Uninit(window);
  CloseTestWindow(window);
}

uint32_t DeviceTest::OpenDevice(uint16_t bits) {
  const uint32_t result = gfx.Init(window, GetParam(), kTestWidth, kTestHeight, bits, 0, false);
  if (result == VL_OK) {
    gfx.Resize(kTestWidth, kTestHeight);
    gfx.SetProjection(kTestWidth, kTestHeight, 1.0f, 20000.0f);
  }
  return result;
}

std::vector<int> DeviceBackEnds() {
  std::vector<int> modes;
  for (const uint32_t mode : DrawBackEnds()) modes.push_back(static_cast<int>(mode));
  return modes;
}

// Points of OpenGL: unlit, untextured, white.
void DrawPointGL(float x, float y, float z, float size) {
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glPointSize(size);
  glColor3f(1, 1, 1);
  glBegin(GL_POINTS);
  glVertex3f(x, y, z);
  glEnd();
}

std::string BackEndName(const ::testing::TestParamInfo<int>& info) {
  return info.param == VL_MODE_OPENGL ? "OpenGL" : "Direct3D9";
}
