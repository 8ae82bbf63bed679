// device_fixture_x11.cpp - the device tests' X windows (on the test's private Xvfb) and points
// on OpenGL, the one back end of the Linux build.
#include "device_fixture.h"
#include "texture_probe.h"

VL_WINDOW CreateTestWindow(int width, int height) { return OpenTestWindow(width, height); }

void PumpMessages() { FlushTestDisplay(); }

void DrawPoint(float x, float y, float z, float size) { DrawPointGL(x, y, z, size); }

// No Direct3D in this build: a test that asks fails.
std::vector<unsigned char> ReadD3D9Texels(const CVL_TEXTURE&) {
  ADD_FAILURE() << "no Direct3D 9 in the Linux build";
  return {};
}
bool D3D9SamplerIsLinear(bool) {
  ADD_FAILURE() << "no Direct3D 9 in the Linux build";
  return false;
}
bool D3D9TextureIsBound() {
  ADD_FAILURE() << "no Direct3D 9 in the Linux build";
  return false;
}
