// texture_probe.h - the texture tests' fixture, and what they read of a texture on each back
// end: OpenGL's half in texture_test.cpp, Direct3D 9's in texture_d3d9_test.cpp (in the Linux
// build texture_probe_x11.cpp stands in for it, never asked).
#pragma once

#include <string>
#include <vector>

#include "device_test.h"
#include "test_images.h"

// What the tests read of textures, answered by the back end's own calls.
struct TextureProbe {
  // The texture's texels as R, G, B, A, rows top first (empty when unreadable).
  std::vector<unsigned char> (*texels)(const CVL_TEXTURE& texture);
  // Whether the texture is the one bound (OpenGL's 2D texture, Direct3D 9's stage 0).
  bool (*isBound)(const CVL_TEXTURE& texture);
  // Whether what an object without a texture binds is bound: OpenGL's name 54623, Direct3D 9's
  // none.
  bool (*emptyIsBound)();
  // Whether the bound texture is filtered linearly (magnification or minification).
  bool (*linear)(bool magnification);
  // Forgets the errors the back end recorded.
  void (*clearErrors)();
};
// OpenGL's (texture_test.cpp) and Direct3D 9's (texture_d3d9_test.cpp).
extern const TextureProbe kOpenGLTextureProbe, kDirect3D9TextureProbe;
inline const PerBackEnd<const TextureProbe*> kTextureProbes = {&kOpenGLTextureProbe,
                                                               &kDirect3D9TextureProbe};

// A device of the parameter's back end, the test raster importer attached, in a scratch folder.
class TextureDevice : public DeviceTest {
 protected:
  void SetUp() override {
    EnterScratchFolder(std::string("texture-") + BackEnd().name);
    VL_Init(false);                // before the importers are attached
    static bool attached = false;  // once per process, whatever other tests attached
    if (!attached) {
      ASSERT_EQ(plugins.AttachImageImportPlugin(TestRasterPlugin().c_str()), VL_OK);
      attached = true;
    }
    DeviceTest::SetUp();
  }
  CVL_PLUGINS plugins;
  const TextureProbe& probe = *Expected(kTextureProbes);
};

// The byte of channel c of pixel (x, y) in the tests' rasters.
inline unsigned char Channel(int x, int y, int c) {
  return static_cast<unsigned char>(c == 0 ? x * 2 : c == 1 ? y * 8 : c == 2 ? 200 : 77);
}
