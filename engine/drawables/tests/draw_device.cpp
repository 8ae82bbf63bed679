// draw_device.cpp - window, device, frames and pixels for the drawables' device tests.
#include "draw_device.h"
#include "sv_test_paths.h"

#include <cstdio>
#include <cstring>
#include <ostream>

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// The point must lie inside the frame, because At does not check it. The scans test the border
// before they read a neighbour. With pixels 10 to 14 lit, x = 12 stops at left 10 and right 14 and
// returns 5.
int Frame::RunWidth(int x, int y) const {
  const Rgb black{0, 0, 0};
  if (At(x, y) == black) return 0;
  int left = x, right = x;
  while (left > 0 && At(left - 1, y) != black) --left;
  while (right < width - 1 && At(right + 1, y) != black) ++right;
  return right - left + 1;
}

Texels::Texels(unsigned w, unsigned h, Rgb colour, int alpha)
    : width(w), height(h), bytes(size_t(w) * h * 4) {
  Fill(0, 0, w, h, colour, alpha);
}

// The rectangle is clipped to the image: a 4 x 4 fill at (6, 6) of an 8 x 8 image writes only 2 x
// 2 texels.
void Texels::Fill(unsigned x0, unsigned y0, unsigned w, unsigned h, Rgb colour, int alpha) {
  for (unsigned y = y0; y < y0 + h && y < height; ++y)
    for (unsigned x = x0; x < x0 + w && x < width; ++x) {
      // Four bytes per texel, rows packed without padding: in an image 8 wide, (3, 2) starts at
      // byte (2 * 8 + 3) * 4 = 76.
      unsigned char* t = &bytes[(size_t(y) * width + x) * 4];
      t[0] = static_cast<unsigned char>(colour.r);
      t[1] = static_cast<unsigned char>(colour.g);
      t[2] = static_cast<unsigned char>(colour.b);
      t[3] = static_cast<unsigned char>(alpha);
    }
}

// GoogleTest accepts only letters, digits and underscores in these suffixes.
std::string BackendName(const ::testing::TestParamInfo<uint32_t>& info) {
  return info.param == VL_MODE_OPENGL ? "OpenGL" : "Direct3D9";
}

namespace {

// The importer is attached once per process: the engine's registry keeps it.
void AttachImporterOnce() {
  static bool attached = false;
  if (attached) return;
  CVL_PLUGINS plugins;
  const std::string importer = svtest::TestBinPath("drawables/raw_rgba.dii");
  // A failed assertion returns here with the flag still false, so the next test tries again.
  ASSERT_EQ(plugins.AttachImageImportPlugin(importer.c_str()), VL_OK) << importer;
  attached = true;
}

}  // namespace

void DeviceTest::SetUp() {
  VL_Init(false);
  AttachImporterOnce();
  window = OpenTestWindow(kWidth, kHeight);
  ASSERT_NE(window, VL_NO_WINDOW);
  ASSERT_EQ(gfx.Init(window, static_cast<int>(GetParam()), kWidth, kHeight, 32, 0, false), VL_OK);
  gfx.SetProjection(kWidth, kHeight, 1.0f, 20000.0f);
  gfx.Resize(kWidth, kHeight);
}

void DeviceTest::TearDown() {
  // GoogleTest runs TearDown even after a fatal failure in SetUp, so the window may never have
  // been opened.
  if (window != VL_NO_WINDOW) {
    // The device is closed while its window still exists.
    gfx.Uninit(window);
    CloseTestWindow(window);
  }
}

void DeviceTest::BeginFrame(Rgb clear) {
  gfx.Resize(kWidth, kHeight);  // the model-view stack selected, with the perspective projection
  gfx.SetClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1.0f);
  gfx.RenderBegin();
}

// Call it between BeginFrame and EndFrame, while the frame is still open.
Frame DeviceTest::ReadFrame() {
  Frame frame;
  frame.width = kWidth;
  frame.height = kHeight;
  frame.pixels.resize(size_t(kWidth) * kHeight);
  std::vector<uint8_t> rgb;
  const bool read = ReadDeviceFrame(kWidth, kHeight, rgb);
  EXPECT_TRUE(read) << "frame not readable";
  // The read-back holds three bytes per pixel, so pixel 2 starts at byte 6.
  for (size_t i = 0; i < frame.pixels.size(); ++i)
    frame.pixels[i] = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]};
  return frame;
}

void DeviceTest::EndFrame() { gfx.RenderFinish(); }

// The device releases the textures made on it when it closes; the objects only drop their
// handles so that nothing points at a released texture afterwards.
void DeviceTest::ReleaseTextures(CVL_TEXTURE* textures, int count) {
  for (int i = 0; i < count; ++i) textures[i].d3dTexture = nullptr;
}

uint32_t DeviceTest::MakeTexture(CVL_TEXTURE& texture, const Texels& texels, bool smooth) {
  // Create may reorder the bytes in place (Direct3D 9) and the texture keeps no copy.
  std::vector<unsigned char> bytes = texels.bytes;
  return texture.Create(bytes.data(), texels.width, texels.height, smooth);
}

std::string DeviceTest::WriteImage(const char* name, const Texels& texels) {
  const std::string path = svtest::RunPath(name);
  // Binary mode matters: text mode on Windows would expand every 0x0A byte among the texels to two
  // bytes.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // An EXPECT is used because ASSERT macros need a function returning void; the check below does
  // the early return.
  EXPECT_NE(file, nullptr) << path;
  if (!file) return path;
  // The file is a 4-byte tag, width and height as 32-bit values, then the texels: a 2 x 2 image
  // takes 4 + 8 + 16 = 28 bytes.
  const uint32_t size[2] = {texels.width, texels.height};
  std::fwrite("RGBA", 1, 4, file);
  std::fwrite(size, 4, 2, file);
  std::fwrite(texels.bytes.data(), 1, texels.bytes.size(), file);
  std::fclose(file);
  return path;
}
