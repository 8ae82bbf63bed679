// draw_device.h - the device fixture of the drawables' tests: a 640 x 480 window with the
// engine's device on it, opened on the back end that is the test's parameter, the raw-RGBA
// image importer attached, and the frame read back pixel by pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VELO.h"
#include "test_window.h"

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);
// Within `tolerance` per channel.
bool Near(const Rgb& a, const Rgb& b, int tolerance = 2);

// A frame as read back: row 0 at the top.
struct Frame {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Lit (not black) pixels in row y, in a run through x; 0 when (x, y) is black.
  int RunWidth(int x, int y) const;
};

// RGBA texels, top row first.
struct Texels {
  unsigned width, height;
  std::vector<unsigned char> bytes;
  Texels(unsigned w, unsigned h, Rgb colour, int alpha = 255);
  void Fill(unsigned x0, unsigned y0, unsigned w, unsigned h, Rgb colour, int alpha = 255);
};

class DeviceTest : public ::testing::TestWithParam<uint32_t> {
 protected:
  static constexpr int kWidth = 640, kHeight = 480;

  void SetUp() override;
  void TearDown() override;

  bool IsGL() const { return GetParam() == VL_MODE_OPENGL; }
  // Distance d straight ahead of a camera at the origin with all angles 0: OpenGL looks along
  // -z, Direct3D 9 along +z.
  float Ahead(float d) const { return IsGL() ? -d : d; }

  // Opens a frame cleared to `clear` (alpha 1) with the camera-less view.
  void BeginFrame(Rgb clear = {0, 0, 0});
  Frame ReadFrame();  // the back buffer of the open frame
  void EndFrame();

  // Makes a texture from texels (the engine's Create, nearest filtering unless smooth).
  static uint32_t MakeTexture(CVL_TEXTURE& texture, const Texels& texels, bool smooth = false);
  // Writes texels as a raw RGBA file in the temporary folder; returns its Windows path.
  static std::string WriteImage(const char* name, const Texels& texels);

  // Drops the objects' texture handles before the device closes (and with it the textures made
  // on it), so that no object points at a released texture.
  static void ReleaseTextures(CVL_TEXTURE* textures, int count = 1);

  CVL_GFX gfx;
  VL_WINDOW window = VL_NO_WINDOW;
};

std::string BackendName(const ::testing::TestParamInfo<uint32_t>& info);

#define DRAW_BACKENDS ::testing::ValuesIn(DrawBackEnds()), BackendName
