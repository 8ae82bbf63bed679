// device_fixture_x11.cpp - the device tests' X windows (on the test's private Xvfb) and points
// on OpenGL, the one back end of the Linux build.
#include "device_fixture.h"

VL_WINDOW CreateTestWindow(int width, int height) { return OpenTestWindow(width, height); }

void PumpMessages() { FlushTestDisplay(); }

void DrawPoint(float x, float y, float z, float size) { DrawPointGL(x, y, z, size); }
