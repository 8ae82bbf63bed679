// Closing the device: every Direct3D object the engine made on it goes with it, so the device
// and the Direct3D object have no references left; drawables on a closed device draw nothing
// and say so.
#include "device_test.h"
#include "sv_test_paths.h"

#include <d3d9.h>

#include <cstdio>

namespace {

// Which engine objects a run makes and draws before the device closes.
enum Made : unsigned { kNone = 0, kTexture = 1, kParticle = 2, kSky = 4, kSprite = 8 };

class Teardown : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (HasFatalFailure()) return;
    image = WriteImage("teardown_white.rga", Texels(16, 16, {255, 255, 255}));
    sky = WriteSky();
  }

  std::string WriteSky() {
    const std::string path = svtest::RunPath("teardown_sky.xml");
    std::FILE* file = std::fopen(path.c_str(), "w");
    EXPECT_NE(file, nullptr);
    if (!file) return path;
    std::fprintf(file, "<Sky>\n<Desc type=\"Box\" distance=\"100\"/>\n");
    for (const char* plane : {"Front", "Back", "Left", "Right", "Top", "Bottom"})
      std::fprintf(file, "<%sPlane texture=\"%s\"/>\n", plane, image.c_str());
    std::fprintf(file, "</Sky>\n");
    std::fclose(file);
    return path;
  }

  // Opens the device again on the fixture's window.
  void Reopen() { ASSERT_EQ(OpenDevice(), VL_OK); }

  std::string image, sky;
};

// After Uninit the device and the Direct3D object are down to the references this test took.
TEST_P(Teardown, UninitLeavesTheDeviceNoReferences) {
  const struct {
    const char* name;
    unsigned made;
  } cases[] = {
      {"none", kNone}, {"texture", kTexture}, {"particle", kParticle},
      {"sky", kSky},   {"sprite", kSprite},   {"all", kTexture | kParticle | kSky | kSprite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!vlEngine.device) Reopen();
    ASSERT_NE(vlEngine.device, nullptr);
    IDirect3DDevice9* device = vlEngine.device;
    IDirect3D9* d3d = vlEngine.d3d;
    device->AddRef();
    d3d->AddRef();

    CVL_TEXTURE texture;
    CVL_PARTICLE particle;
    particle.size = 100.0f;
    particle.color[0] = particle.color[1] = particle.color[2] = particle.color[3] = 1.0f;
    CVL_SKY box;
    CVL_SPRITE logo;
    CVL_CAMERA camera;
    if (c.made & kTexture) ASSERT_EQ(texture.LoadFromFile(image.c_str()), VL_OK);
    if (c.made & kParticle) ASSERT_EQ(particle.Create(image.c_str()), VL_OK);
    if (c.made & kSky) ASSERT_EQ(box.LoadFromXML(sky.c_str()), VL_OK);
    if (c.made & kSprite) ASSERT_EQ(logo.LoadFromFile(image.c_str()), VL_OK);

    BeginFrame();
    vlEngine.device->SetRenderState(D3DRS_LIGHTING, FALSE);
    if (c.made & kTexture) texture.Bind();
    if (c.made & kSky) EXPECT_EQ(box.Render(camera, false), VL_OK);
    if (c.made & kParticle) {
      EXPECT_EQ(particle.Render(0, 0, Ahead(50)), VL_OK);
      EXPECT_EQ(particle.RenderMassBegin(), VL_OK);
      for (int i = 0; i < 600; ++i) EXPECT_EQ(particle.RenderMass(0, 0, Ahead(50)), VL_OK);
      EXPECT_EQ(particle.RenderMassFinish(), VL_OK);
    }
    if (c.made & kSprite) EXPECT_EQ(logo.Render(10, 10, 0, 0), VL_OK);
    const Frame frame = ReadFrame();
    EndFrame();
    if (c.made & kParticle) EXPECT_NE(frame.At(kWidth / 2, kHeight / 2), (Rgb{0, 0, 0}));

    gfx.Uninit(window);
    EXPECT_EQ(vlEngine.device, nullptr);
    EXPECT_EQ(device->Release(), 0u) << "device references left";
    EXPECT_EQ(d3d->Release(), 0u) << "Direct3D object references left";

    // Nothing is drawn on the closed device, and each drawable says why.
    EXPECT_EQ(particle.vertexBuffer, nullptr);
    EXPECT_EQ(box.vertexBuffer, nullptr);
    EXPECT_EQ(particle.Render(0, 0, Ahead(50)), VL_ERR_NO_DEVICE);
    EXPECT_EQ(particle.RenderMassBegin(), VL_ERR_NO_DEVICE);
    EXPECT_EQ(particle.RenderMass(0, 0, 0), VL_ERR_NO_DEVICE);
    EXPECT_EQ(particle.RenderMassFinish(), VL_ERR_NO_DEVICE);
    EXPECT_EQ(box.Render(camera, false), VL_ERR_NO_DEVICE);
    EXPECT_EQ(logo.Render(10, 10, 0, 0),
              (c.made & kSprite) ? VL_ERR_NO_DEVICE : VL_ERR_SPRITE_FRAME_INDEX);
    texture.Bind();  // nothing to bind to: no crash
  }
}

// A particle, sky or sprite left from a closed device draws on the next one only after it is
// made again, and never through what the old device released.
TEST_P(Teardown, ObjectsOfAClosedDeviceNeverTouchItsReleasedResources) {
  CVL_PARTICLE particle;
  particle.size = 100.0f;
  particle.color[0] = particle.color[1] = particle.color[2] = particle.color[3] = 1.0f;
  CVL_SKY box;
  CVL_SPRITE logo;
  ASSERT_EQ(particle.Create(image.c_str()), VL_OK);
  ASSERT_EQ(box.LoadFromXML(sky.c_str()), VL_OK);
  ASSERT_EQ(logo.LoadFromFile(image.c_str()), VL_OK);
  CVL_PARTICLE copy = particle;
  CVL_CAMERA camera;
  BeginFrame();
  EXPECT_EQ(box.Render(camera, false), VL_OK);
  EndFrame();
  CVL_SKY boxCopy = box;

  gfx.Uninit(window);
  Reopen();
  BeginFrame();
  EXPECT_EQ(particle.Render(0, 0, Ahead(50)), VL_ERR_LOCK_VERTEX_BUFFER);
  EXPECT_EQ(copy.RenderMassBegin(), VL_ERR_LOCK_VERTEX_BUFFER);
  EXPECT_EQ(copy.RenderMass(0, 0, Ahead(50)), VL_ERR_LOCK_VERTEX_BUFFER);
  EXPECT_EQ(copy.RenderMassFinish(), VL_ERR_LOCK_VERTEX_BUFFER);
  EXPECT_EQ(logo.Render(10, 10, 0, 0), VL_ERR_SPRITE_NO_TEXTURE);
  EXPECT_EQ(boxCopy.Render(camera, false), VL_OK);  // builds a box of its own on this device
  EXPECT_NE(boxCopy.vertexBuffer, nullptr);
  EndFrame();

  // Made again, they draw.
  ASSERT_EQ(particle.Create(image.c_str()), VL_OK);
  BeginFrame();
  vlEngine.device->SetRenderState(D3DRS_LIGHTING, FALSE);
  EXPECT_EQ(particle.Render(0, 0, Ahead(50)), VL_OK);
  const Frame frame = ReadFrame();
  EndFrame();
  EXPECT_NE(frame.At(kWidth / 2, kHeight / 2), (Rgb{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Direct3D9, Teardown, DIRECT3D9_BACKEND);

// The OpenGL back end gives back the Direct3D object that mode questions asked under the
// Direct3D mode word left behind.
class TeardownGL : public DeviceOn<VL_MODE_OPENGL> {
 protected:
  TeardownGL() : DeviceOn(SmallUnopened()) {}
  static DeviceOptions SmallUnopened() {
    DeviceOptions options;
    options.width = options.height = 64;
    options.open = false;
    return options;
  }
};

TEST_F(TeardownGL, UninitReleasesTheDirect3DObjectOfModeQuestions) {
  VL_PresetMode(VL_MODE_D3D9);
  gfx.IsModeSupport(1280, 1024, 32, 0);
  IDirect3D9* d3d = vlEngine.d3d;
  ASSERT_NE(d3d, nullptr);
  d3d->AddRef();
  ASSERT_EQ(OpenDevice(), VL_OK);
  CloseDevice();
  EXPECT_EQ(vlEngine.d3d, nullptr);
  EXPECT_EQ(d3d->Release(), 0u);
}

}  // namespace
