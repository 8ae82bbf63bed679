// test_window_x11.cpp - the engine's device tests on Linux: OpenGL on an X window of the
// test's private Xvfb display (tools/x11-run), the PNG and JPEG importer of the native install
// folder. There is no Direct3D here: its questions fail the test that asks them.
#include "test_window.h"

#include <gtest/gtest.h>

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include "sv_test_paths.h"

namespace {

// One connection for the process: the engine's context and every test window live on it.
Display* Connection() {
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

}  // namespace

std::vector<uint32_t> DrawBackEnds() { return {VL_MODE_OPENGL}; }
bool HasDirect3D9() { return false; }

VL_WINDOW OpenTestWindow(int width, int height) {
  Display* display = Connection();
  if (!display) return VL_NO_WINDOW;
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, 0, 0);
  XMapWindow(display, window);
  XSync(display, False);
  return VL_WINDOW{display, window};
}

void FlushTestDisplay() {
  if (Display* display = Connection()) XSync(display, False);
}

void CloseTestWindow(VL_WINDOW window) {
  if (!window.display) return;
  XDestroyWindow(window.display, window.window);
  XSync(window.display, False);
}

std::string ShippedImageImporter() {
  const std::string importer = svtest::DistPath("PlugIns/ImagePngJpeg.dii");
  return access(importer.c_str(), R_OK) == 0 ? importer : "";
}

std::string ShippedPngExporter() {
  const std::string exporter = svtest::DistPath("PlugIns/PngExport.die");
  return access(exporter.c_str(), R_OK) == 0 ? exporter : "";
}

void D3DDrawWhitePoint(float, float, float, float) {
  ADD_FAILURE() << "no Direct3D 9 in the Linux build";
}

void MakePointsUnlit() {}

bool D3DRenderStateOn(D3DState) {
  ADD_FAILURE() << "no Direct3D 9 in the Linux build";
  return false;
}

unsigned long D3DHolders(void*) {
  ADD_FAILURE() << "no Direct3D 9 in the Linux build";
  return 0;
}

void D3DAddRef(void*) { ADD_FAILURE() << "no Direct3D 9 in the Linux build"; }
void D3DRelease(void*) { ADD_FAILURE() << "no Direct3D 9 in the Linux build"; }

unsigned D3DSamplesDrawn(const std::function<void()>&) {
  ADD_FAILURE() << "no Direct3D 9 in the Linux build";
  return 0;
}

void* GLEntryPoint(const char* name) {
  return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}
