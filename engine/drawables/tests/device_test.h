// device_test.h - the one device fixture of the engine's device tests (the core's, the
// drawables', text and models, and the data set's): a window and the engine's device on it,
// opened on the back end the test runs on, with the scene's projection, an image importer
// attached, and the frame read back pixel by pixel. Under Wine on both back ends, natively on
// Mesa (OpenGL). What differs per system is in test_window_win32.cpp and test_window_x11.cpp.
//
// A test asks nothing of the back end in its body: what the back ends do differently is a
// table of expected values, PerBackEnd<T>, that the test's back end picks from.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "VELO.h"
#include "sv_frame_readback.h"
#include "sv_gl.h"
#include "test_window.h"

using svtest::Rgb;
// Within `tolerance` per channel.
bool Near(const Rgb& a, const Rgb& b, int tolerance = 2);

// The window of the windowed devices; the display (Xvfb) is 1280 x 1024 with refresh rate 0.
constexpr int kWidth = 640, kHeight = 480;
constexpr int kDisplayWidth = 1280, kDisplayHeight = 1024;

// A back end a test runs on: the mode word given to Init, and its name in the test's name.
struct DeviceBackEnd {
  uint32_t mode;
  const char* name;
};
void PrintTo(const DeviceBackEnd& backEnd, std::ostream* out);

// The back ends of this build (both on Windows, OpenGL on Linux), OpenGL alone, and Direct3D 9
// alone (none where the build has no Direct3D 9: the suite then stays without instances).
std::vector<DeviceBackEnd> BuildBackEnds();
std::vector<DeviceBackEnd> OpenGLBackEnd();
std::vector<DeviceBackEnd> Direct3D9BackEnd();
std::string BackEndName(const ::testing::TestParamInfo<DeviceBackEnd>& info);
#define DEVICE_BACKENDS ::testing::ValuesIn(BuildBackEnds()), BackEndName
#define OPENGL_BACKEND ::testing::ValuesIn(OpenGLBackEnd()), BackEndName
#define DIRECT3D9_BACKEND ::testing::ValuesIn(Direct3D9BackEnd()), BackEndName

// What a test expects where the back ends differ: one value for each, the test's back end picks
// (a mode word with both bits opens OpenGL).
template <typename T>
struct PerBackEnd {
  T openGL, direct3D9;
  const T& operator[](const DeviceBackEnd& backEnd) const {
    return (backEnd.mode & VL_MODE_OPENGL) ? openGL : direct3D9;
  }
};

// A frame as read back: row 0 at the top.
struct Frame {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Lit (not black) pixels in row y, in a run through x; 0 when (x, y) is black.
  int RunWidth(int x, int y) const;
  // Pixels brighter than a sum of 30 in the rectangle (corners included).
  int LitPixels(int x0, int y0, int x1, int y1) const;
};

// RGBA texels, top row first.
struct Texels {
  unsigned width, height;
  std::vector<unsigned char> bytes;
  Texels(unsigned w, unsigned h, Rgb colour, int alpha = 255);
  void Fill(unsigned x0, unsigned y0, unsigned w, unsigned h, Rgb colour, int alpha = 255);
};

// Which image importers the fixture attaches (once per process: the engine's registry keeps
// them).
enum class TestImporters {
  RawImages,      // the tests' raw RGBA importer (".rga")
  InstallFolder,  // the image and model importers of the install folder's PlugIns
};

// What a test needs of its device besides the back end.
struct DeviceOptions {
  int width = kWidth, height = kHeight;  // of the window and the device
  bool fullScreen = false;  // full screen at the display's size, as the saver (it can be lost)
  bool window = true;       // SetUp makes the window (else the test brings its own)
  bool open = true;         // SetUp opens the device (else the test calls OpenDevice)
  float nearPlane = 1.0f, farPlane = 20000.0f;
  TestImporters importers = TestImporters::RawImages;
  std::vector<std::string> moreImporters;  // image importer files attached besides (once each)
  std::string folder;   // made the current folder before the device opens ("": left as it is)
  std::string scratch;  // else a new folder of this name and the back end's in the run folder
};

// A full-screen device at the display's size.
DeviceOptions FullScreen();

class EngineDevice : public ::testing::Test {
 protected:
  EngineDevice(const DeviceBackEnd& backEnd, DeviceOptions options);

  // VL_Init, the importers, the window and, unless told otherwise, the device.
  void SetUp() override;
  void TearDown() override;

  // Opens the device on the fixture's window with the scene's set-up (SetProjection, then
  // Resize: the model-view stack selected); returns Init's result.
  uint32_t OpenDevice(uint16_t bits = 32);
  void CloseDevice();

  const DeviceBackEnd& BackEnd() const { return backEnd_; }
  int Mode() const { return static_cast<int>(backEnd_.mode); }
  // The value of the table for the test's back end.
  template <typename T>
  const T& Expected(const PerBackEnd<T>& table) const {
    return table[backEnd_];
  }
  // Distance d straight ahead of a camera at the origin with all angles 0: OpenGL looks along
  // -z, Direct3D 9 along +z.
  float Ahead(float d) const;

  // Opens a frame cleared to `clear` (alpha 1) with the camera-less view.
  void BeginFrame(Rgb clear = {0, 0, 0});
  Frame ReadFrame();  // the back buffer of the open frame
  void EndFrame();

  const DeviceOptions options;
  CVL_GFX gfx;
  VL_WINDOW window = VL_NO_WINDOW;

 private:
  DeviceBackEnd backEnd_;
  bool open_ = false;
};

// The fixture of the tests of every back end: the back end is the test's parameter.
class DeviceTest : public EngineDevice, public ::testing::WithParamInterface<DeviceBackEnd> {
 protected:
  explicit DeviceTest(DeviceOptions options = {}) : EngineDevice(GetParam(), std::move(options)) {}
};

// The fixture of the tests of one back end (the mode word they open with).
template <uint32_t kMode>
class DeviceOn : public EngineDevice {
 protected:
  explicit DeviceOn(DeviceOptions options = {})
      : EngineDevice(DeviceBackEnd{kMode, kMode == VL_MODE_OPENGL ? "OpenGL" : "Direct3D9"},
                     std::move(options)) {}
};

// The tests name their files as the data set does, with backslashes (the engine opens them on
// either system); this is where such a file lands when a test writes it.
std::string OnDisk(std::string path);

// The options of the text and model tests: the install folder's importers, the viewer's far
// plane.
DeviceOptions ViewerOptions();

// Makes a texture from texels (the engine's Create, nearest filtering unless smooth).
uint32_t MakeTexture(CVL_TEXTURE& texture, const Texels& texels, bool smooth = false);
// Writes texels as a raw RGBA file in the test's scratch folder; returns its path.
std::string WriteImage(const char* name, const Texels& texels);
// Drops the objects' texture handles before the device closes (and with it the textures made
// on it), so that no object points at a released texture.
void ReleaseTextures(CVL_TEXTURE* textures, int count = 1);

// Draws one point of the given pixel size at (x, y, z) in white with lighting off.
void DrawPoint(float x, float y, float z, float size);
// Draws a solid white quad in 2D screen pixels (Set2DMode active; OpenGL).
void DrawScreenQuad2D(float left, float top, float right, float bottom);
// Samples that passed every test (the scissor's among them) while `draw` ran on the open OpenGL
// frame: an occlusion query (D3DSamplesDrawn is Direct3D 9's).
unsigned GLSamplesDrawn(const std::function<void()>& draw);
// The depth of an OpenGL matrix stack (GL_MODELVIEW_STACK_DEPTH, GL_PROJECTION_STACK_DEPTH).
GLint StackDepth(GLenum which);
