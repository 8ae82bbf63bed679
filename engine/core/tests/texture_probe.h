// texture_probe.h - the texture tests' fixture and the Direct3D 9 half of reading a texture
// back (texture_d3d9_test.cpp; the Linux build has no Direct3D and never asks).
#pragma once

#include <vector>

#include "device_fixture.h"
#include "test_images.h"

// A device of the parameter's back end, the test raster importer attached, in a scratch folder.
class TextureDevice : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    EnterScratchFolder(IsGL() ? "texture-gl" : "texture-d3d9");
    static bool attached = false;  // once per process, whatever other tests attached
    if (!attached) {
      ASSERT_EQ(plugins.AttachImageImportPlugin(TestRasterPlugin().c_str()), VL_OK);
      attached = true;
    }
    ASSERT_EQ(OpenDevice(), VL_OK);
  }
  CVL_PLUGINS plugins;
};

// The byte of channel c of pixel (x, y) in the tests' rasters.
inline unsigned char Channel(int x, int y, int c) {
  return static_cast<unsigned char>(c == 0 ? x * 2 : c == 1 ? y * 8 : c == 2 ? 200 : 77);
}

// Direct3D 9 only: the texture's texels as R, G, B, A, rows top first (empty when unreadable);
// whether sampler stage 0 filters linearly (magnification or minification); whether stage 0 has
// a texture bound.
std::vector<unsigned char> ReadD3D9Texels(const CVL_TEXTURE& texture);
bool D3D9SamplerIsLinear(bool magnification);
bool D3D9TextureIsBound();
