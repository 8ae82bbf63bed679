// texture_test.cpp - CVL_TEXTURE on a real device, read back from the back end: padding to
// powers of two, alpha of 24-bit images, Direct3D's red/blue swap, Bind of an empty object.
#include <cstring>

#include "device_test.h"
#include "test_images.h"
#include "texture_probe.h"

namespace {

std::vector<unsigned char> GLTexels(const CVL_TEXTURE& texture) {
  std::vector<unsigned char> texels(static_cast<size_t>(texture.width) * texture.height * 4);
  glBindTexture(GL_TEXTURE_2D, texture.glTexture);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  return texels;
}

GLuint GLBoundTexture() {
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  return static_cast<GLuint>(bound);
}

bool GLIsBound(const CVL_TEXTURE& texture) { return GLBoundTexture() == texture.glTexture; }
bool GLEmptyIsBound() { return GLBoundTexture() == VL_NO_TEXTURE; }

bool GLLinear(bool magnification) {
  GLint filter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, magnification ? GL_TEXTURE_MAG_FILTER : GL_TEXTURE_MIN_FILTER,
                      &filter);
  return filter == GL_LINEAR;
}

void GLClearErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace

const TextureProbe kOpenGLTextureProbe = {GLTexels, GLIsBound, GLEmptyIsBound, GLLinear,
                                          GLClearErrors};

namespace {

// Making a texture binds it on OpenGL; Direct3D 9 binds only in Bind.
const PerBackEnd<bool> kMakingBinds = {true, false};

TEST_P(TextureDevice, ImageIsPaddedToPowersOfTwoAtTheTopLeft) {
  ASSERT_TRUE(WriteTestRaster("wide.vtr", 100, 30, 24, Channel));
  CVL_TEXTURE texture;
  ASSERT_EQ(texture.LoadFromFile("wide.vtr"), VL_OK);
  EXPECT_EQ(texture.width, 128u);
  EXPECT_EQ(texture.height, 32u);
  const std::vector<unsigned char> texels = probe.texels(texture);
  ASSERT_EQ(texels.size(), 128u * 32 * 4);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) {
      const unsigned char* t = &texels[(y * 128 + x) * 4];
      ASSERT_EQ(t[0], Channel(x, y, 0)) << x << "," << y;
      ASSERT_EQ(t[1], Channel(x, y, 1)) << x << "," << y;
      ASSERT_EQ(t[2], Channel(x, y, 2)) << x << "," << y;
      ASSERT_EQ(t[3], 255) << x << "," << y;  // 24-bit: opaque
    }
  EXPECT_EQ(probe.isBound(texture), Expected(kMakingBinds));
}

TEST_P(TextureDevice, ThirtyTwoBitSquareKeepsSizeAndAlpha) {
  ASSERT_TRUE(WriteTestRaster("square.vtr", 64, 64, 32, Channel));
  CVL_TEXTURE texture;
  ASSERT_EQ(texture.LoadFromFile("square.vtr", true), VL_OK);
  EXPECT_EQ(texture.width, 64u);
  EXPECT_EQ(texture.height, 64u);
  const std::vector<unsigned char> texels = probe.texels(texture);
  ASSERT_EQ(texels.size(), 64u * 64 * 4);
  EXPECT_EQ(texels[(10 * 64 + 20) * 4 + 3], 77);
  EXPECT_EQ(texels[(10 * 64 + 20) * 4 + 0], Channel(20, 10, 0));
  ASSERT_TRUE(WriteTestRaster("grey.vtr", 8, 8, 8, Channel));
  EXPECT_EQ(texture.LoadFromFile("grey.vtr"), VL_ERR_IMAGE_FORMAT);
  EXPECT_EQ(texture.width, 64u);  // unchanged
}

// Create on Direct3D 9 turns the caller's buffer into BGRA, so a second Create of the same
// buffer has red and blue exchanged (and the buffer, swapped twice, is as it was). OpenGL
// leaves the buffer alone.
struct RedAndBlue {
  int red, blue;
};
const PerBackEnd<RedAndBlue> kSecondCreate = {{10, 30}, {30, 10}};

TEST_P(TextureDevice, CreateTwiceSwapsRedAndBlueOnDirect3D) {
  unsigned char buffer[2 * 2 * 4];
  for (int i = 0; i < 4; ++i) {
    buffer[4 * i] = 10;
    buffer[4 * i + 1] = 20;
    buffer[4 * i + 2] = 30;
    buffer[4 * i + 3] = 40;
  }
  CVL_TEXTURE texture;
  ASSERT_EQ(texture.Create(buffer, 2, 2, false), VL_OK);
  std::vector<unsigned char> first = probe.texels(texture);
  ASSERT_EQ(first.size(), 16u);
  EXPECT_EQ(first[0], 10);
  EXPECT_EQ(first[2], 30);
  ASSERT_EQ(texture.Create(buffer, 2, 2, false), VL_OK);
  std::vector<unsigned char> second = probe.texels(texture);
  ASSERT_EQ(second.size(), 16u);
  EXPECT_EQ(buffer[0], 10);
  EXPECT_EQ(second[0], Expected(kSecondCreate).red);
  EXPECT_EQ(second[2], Expected(kSecondCreate).blue);
  EXPECT_EQ(second[1], 20);
  EXPECT_EQ(second[3], 40);
}

// A size beyond the device's limit: Direct3D 9 refuses it (D3DX would shrink the texture and
// the rows would overrun it) and keeps no texture; OpenGL takes the call and reports nothing.
struct Oversized {
  uint32_t result, width;
};
constexpr uint32_t kOversized = 65536;
const PerBackEnd<Oversized> kOversizedCreate = {{VL_OK, kOversized}, {VL_ERR_CREATE_TEXTURE, 0}};

TEST_P(TextureDevice, OversizedTextureOnDirect3DIsRefused) {
  std::vector<unsigned char> row(static_cast<size_t>(kOversized) * 4, 0x55);
  CVL_TEXTURE texture;
  EXPECT_EQ(texture.Create(row.data(), kOversized, 1, false), Expected(kOversizedCreate).result);
  probe.clearErrors();
  EXPECT_EQ(texture.d3dTexture, nullptr);
  EXPECT_EQ(texture.width, Expected(kOversizedCreate).width);
}

// Each texture is drawn with the filter it was made with, whichever was made last.
TEST_P(TextureDevice, BindSelectsTheTexturesOwnFilter) {
  unsigned char texel[4] = {1, 2, 3, 4};
  CVL_TEXTURE smooth, sharp;
  ASSERT_EQ(smooth.Create(texel, 1, 1, true), VL_OK);
  ASSERT_EQ(sharp.Create(texel, 1, 1, false), VL_OK);
  struct Case {
    CVL_TEXTURE* texture;
    bool linear;
  };
  for (const Case& c : {Case{&smooth, true}, Case{&sharp, false}, Case{&smooth, true}}) {
    c.texture->Bind();
    EXPECT_EQ(probe.linear(false), c.linear);
    EXPECT_EQ(probe.linear(true), c.linear);
  }
}

// An empty object binds name 54623 on OpenGL and no texture on Direct3D 9.
TEST_P(TextureDevice, BindOfAnEmptyObject) {
  CVL_TEXTURE loaded, empty;
  unsigned char texel[4] = {1, 2, 3, 4};
  ASSERT_EQ(loaded.Create(texel, 1, 1, false), VL_OK);
  loaded.Bind();
  empty.Bind();
  EXPECT_TRUE(probe.emptyIsBound());
}

// The real plug-ins: a PNG written by the install folder's PNG exporter, read back through the
// image importer that the engine attaches from PlugIns; the extension is in upper case.
TEST_P(TextureDevice, PngThroughTheRealImporter) {
  CKorPIC_IPE exporter;
  const std::string exporterFile = ShippedPngExporter();
  // A plug-in the build makes: missing, it is a broken build.
  ASSERT_EQ(exporter.Attach(exporterFile.c_str()), 0u) << "no PNG exporter";
  std::vector<unsigned char> rgba(100 * 30 * 4);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x)
      for (int c = 0; c < 4; ++c) rgba[(y * 100 + x) * 4 + c] = c == 3 ? 255 : Channel(x, y, c);
  SKorIMAGE image = {};
  image.data = rgba.data();
  image.width = 100;
  image.height = 30;
  image.bpp = 32;
  char pngPath[] = "real.PNG";  // as the load names it: Linux file names keep their case
  ASSERT_EQ(exporter.SaveToFile(pngPath, &image), 0u);

  CVL_PLUGINS real;
  ASSERT_EQ(real.AttachImageImportPlugin(ShippedImageImporter().c_str()), VL_OK);
  CVL_TEXTURE texture;
  ASSERT_EQ(texture.LoadFromFile("real.PNG"), VL_OK);
  EXPECT_EQ(texture.width, 128u);
  EXPECT_EQ(texture.height, 32u);
  const std::vector<unsigned char> texels = probe.texels(texture);
  ASSERT_EQ(texels.size(), 128u * 32 * 4);
  for (int y = 0; y < 30; y += 7)
    for (int x = 0; x < 100; x += 9)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(texels[(y * 128 + x) * 4 + c], Channel(x, y, c)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(BackEnds, TextureDevice, DEVICE_BACKENDS);

}  // namespace
