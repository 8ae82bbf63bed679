// Point particles on a real device: on-screen sizes against each back end's formula, the
// Direct3D segment ring, colours, and the failure branches of Create.
#include "device_test.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const Rgb kBlack{0, 0, 0};
constexpr float kHalfFov = 32.5f * 3.14159265f / 180.0f;  // half of the 65-degree field of view

// What the back ends do differently with points: their sizes, ...
struct PointSizes {
  float maxPointSize;  // what Create finds: OpenGL asks the driver, Direct3D 9 keeps 0
  float sceneSize;     // the size the scene gives its stars
  float smallSize;     // about 4 px at distance 100
  // On-screen side of a point of that size at distance d, before the clamp at 255.
  float (*side)(float size, float distance);
};
float OpenGLSide(float size, float d) { return size / std::sqrt(1.0f + 0.01f * d * d); }
float Direct3D9Side(float size, float d) { return kHeight * (size / 100.0f) / d; }
const PerBackEnd<PointSizes> kPointSizes = {{255.0f, 350.5f, 40.0f, OpenGLSide},
                                            {0.0f, 350.0f, 83.0f, Direct3D9Side}};

// ... the segment of Direct3D 9's ring of four segments of 512 that a batch starts each 512
// points at, ends at, and the next batch starts at (OpenGL has none and keeps 0) ...
struct Ring {
  std::vector<uint32_t> batchOf1200;
  uint32_t batchEnd, nextBatch;
  uint32_t afterBatchOf512;
  std::vector<uint32_t> singlePoints;  // after each of four single points
};
const PerBackEnd<Ring> kRing = {
    /*OpenGL*/ {{0, 0, 0}, 0, 0, 0, {0, 0, 0, 0}},
    /*Direct3D 9*/ {{512, 1024, 1536}, 1536, 0, 1024, {512, 1024, 1536, 0}},
};

// ... and the colour (1, 0.5, 0.25) drawn: Direct3D 9's D3DCOLOR bytes (1.0 -> 255,
// 0.5 -> 127, 0.25 -> 63), OpenGL converts the floats itself.
struct Drawn {
  Rgb colour;
  int tolerance;
};
const PerBackEnd<Drawn> kTruncatedColour = {{{255, 128, 64}, 1}, {{255, 127, 63}, 0}};

class ParticleDevice : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (HasFatalFailure()) return;
    particle.size = 350.0f;
    particle.color[0] = particle.color[1] = particle.color[2] = particle.color[3] = 1.0f;
    image = WriteImage("particle_white.rga", Texels(8, 8, {255, 255, 255}));
  }

  void TearDown() override {
    ReleaseTextures(&particle.texture);
    DeviceTest::TearDown();  // closing the device releases the point buffer
    EXPECT_EQ(particle.vertexBuffer, nullptr);
  }

  // Points are unlit XYZ|DIFFUSE vertices: Direct3D lights them black until lighting is off
  // (in the saver the sky render turns it off before the stars).
  void BeginPoints() {
    BeginFrame();
    MakePointsUnlit();
    camera.Apply();
  }

  // World position of the pixel centre (px, py) at distance d ahead.
  void Aim(int px, int py, float d, float& x, float& y, float& z) const {
    const float aspect = float(kWidth) / float(kHeight);
    x = ((px + 0.5f) - kWidth / 2.0f) / (kWidth / 2.0f) * d * std::tan(kHalfFov) * aspect;
    y = (kHeight / 2.0f - (py + 0.5f)) / (kHeight / 2.0f) * d * std::tan(kHalfFov);
    z = Ahead(d);
  }

  // Side of one point drawn in a batch at distance d, measured on screen.
  int MeasuredSide(float d, int* height = nullptr) {
    BeginPoints();
    EXPECT_EQ(particle.RenderMassBegin(), VL_OK);
    EXPECT_EQ(particle.RenderMass(0, 0, Ahead(d)), VL_OK);
    EXPECT_EQ(particle.RenderMassFinish(), VL_OK);
    const Frame frame = ReadFrame();
    EndFrame();
    if (height) {
      int h = 0;
      for (int y = 0; y < kHeight; ++y) h += frame.At(kWidth / 2, y) != kBlack;
      *height = h;
    }
    return frame.RunWidth(kWidth / 2, kHeight / 2);
  }

  CVL_PARTICLE particle;
  CVL_CAMERA camera;  // at the origin, all angles 0
  std::string image;
  const PointSizes& sizes = Expected(kPointSizes);
  const Ring& ring = Expected(kRing);
};

TEST_P(ParticleDevice, PointSizeFollowsTheBackEndsAttenuation) {
  ASSERT_EQ(particle.Create(image.c_str()), VL_OK);
  EXPECT_EQ(particle.texture.pixels, nullptr);  // the device alone holds the image
  EXPECT_EQ(particle.maxPointSize, sizes.maxPointSize);
  particle.size = sizes.sceneSize;
  struct Case {
    float distance;
  } cases[] = {{50}, {100}, {3}};
  for (const Case& c : cases) {
    const float formula = sizes.side(particle.size, c.distance);
    const float side = std::fmin(formula, 255.0f);  // both at most 255
    int height = 0;
    const int measured = MeasuredSide(c.distance, &height);
    EXPECT_NEAR(measured, side, 1.0f) << "distance " << c.distance << " formula " << formula;
    EXPECT_NEAR(height, side, 1.0f) << "distance " << c.distance;
    std::printf("[ measured ] %s distance %g: %d x %d px, formula %.2f\n", BackEnd().name,
                c.distance, measured, height, formula);
  }
}

TEST_P(ParticleDevice, BatchOf1200PointsDrawsEveryPointThroughThreeSegments) {
  ASSERT_EQ(particle.Create(image.c_str()), VL_OK);
  particle.size = sizes.smallSize;
  BeginPoints();
  ASSERT_EQ(particle.RenderMassBegin(), VL_OK);
  std::vector<uint32_t> bases;
  for (int i = 0; i < 1200; ++i) {
    float x, y, z;
    Aim(40 + 14 * (i % 40), 30 + 14 * (i / 40), 100.0f, x, y, z);
    ASSERT_EQ(particle.RenderMass(x, y, z, 1, 1, 1, 1), VL_OK);
    if (i % 512 == 0) bases.push_back(particle.base);
  }
  EXPECT_EQ(particle.RenderMassFinish(), VL_OK);
  const Frame frame = ReadFrame();
  EndFrame();
  // Segments 1, 2, 3: 512 + 512 points drawn by RenderMass, the last 176 by RenderMassFinish.
  EXPECT_EQ(bases, ring.batchOf1200);
  EXPECT_EQ(particle.base, ring.batchEnd);
  int missing = 0;
  for (int i = 0; i < 1200; ++i)
    missing += frame.At(40 + 14 * (i % 40), 30 + 14 * (i / 40)) == kBlack;
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(frame.At(47, 37), kBlack);  // between the points

  // The next batch wraps to segment 0 (locked with DISCARD) and draws there.
  BeginPoints();
  ASSERT_EQ(particle.RenderMassBegin(), VL_OK);
  EXPECT_EQ(particle.base, ring.nextBatch);
  float x, y, z;
  Aim(100, 100, 100.0f, x, y, z);
  particle.RenderMass(x, y, z);
  EXPECT_EQ(particle.RenderMassFinish(), VL_OK);
  const Frame second = ReadFrame();
  EndFrame();
  EXPECT_NE(second.At(100, 100), kBlack);
  EXPECT_EQ(second.At(40, 30), kBlack);
}

TEST_P(ParticleDevice, BatchEndingOnASegmentBoundaryDrawsNoEmptyBatch) {
  ASSERT_EQ(particle.Create(image.c_str()), VL_OK);
  particle.size = sizes.smallSize;
  BeginPoints();
  ASSERT_EQ(particle.RenderMassBegin(), VL_OK);
  for (int i = 0; i < 512; ++i) {
    float x, y, z;
    Aim(40 + 14 * (i % 40), 30 + 14 * (i / 40), 100.0f, x, y, z);
    particle.RenderMass(x, y, z);
  }
  EXPECT_EQ(particle.RenderMassFinish(), VL_OK);
  // Direct3D 9: the 512 were drawn from segment 1, segment 2 is empty.
  EXPECT_EQ(particle.base, ring.afterBatchOf512);
  const Frame frame = ReadFrame();
  EndFrame();
  EXPECT_NE(frame.At(40, 30), kBlack);
  EXPECT_NE(frame.At(40 + 14 * (511 % 40), 30 + 14 * (511 / 40)), kBlack);
}

TEST_P(ParticleDevice, SinglePointsWalkTheRing) {
  ASSERT_EQ(particle.Create(image.c_str()), VL_OK);
  BeginPoints();
  for (int i = 0; i < 4; ++i) {
    float x, y, z;
    Aim(100 + 120 * i, 240, 100.0f, x, y, z);
    EXPECT_EQ(particle.Render(x, y, z), VL_OK);
    EXPECT_EQ(particle.base, ring.singlePoints[i]) << "point " << i;
  }
  const Frame frame = ReadFrame();
  EndFrame();
  for (int i = 0; i < 4; ++i) EXPECT_NE(frame.At(100 + 120 * i, 240), kBlack) << "point " << i;
}

TEST_P(ParticleDevice, ColourBytesAreTruncated) {
  ASSERT_EQ(particle.Create(image.c_str()), VL_OK);
  BeginPoints();
  EXPECT_EQ(particle.Render(0, 0, Ahead(50), 1.0f, 0.5f, 0.25f, 1.0f), VL_OK);
  const Frame frame = ReadFrame();
  EndFrame();
  const Rgb centre = frame.At(kWidth / 2, kHeight / 2);
  const Drawn& expected = Expected(kTruncatedColour);
  EXPECT_TRUE(Near(centre, expected.colour, expected.tolerance)) << centre;
}

// Components outside 0..1 are clamped per channel: a slightly negative grey draws nothing
// (it once packed to almost white), an over-bright red stays red.
TEST_P(ParticleDevice, ColoursOutsideTheUnitRangeAreClamped) {
  ASSERT_EQ(particle.Create(image.c_str()), VL_OK);
  const struct {
    float r, g, b, a;
    Rgb expected;
  } cases[] = {
      {-0.05f, -0.05f, -0.05f, 0.9f, {0, 0, 0}},
      {2.0f, -1.0f, 0.0f, 1.0f, {255, 0, 0}},
  };
  for (const auto& c : cases) {
    BeginPoints();
    EXPECT_EQ(particle.Render(0, 0, Ahead(50), c.r, c.g, c.b, c.a), VL_OK);
    const Frame frame = ReadFrame();
    EndFrame();
    EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight / 2), c.expected, 1))
        << frame.At(kWidth / 2, kHeight / 2) << " for " << c.r;
  }
}

// The device keeps the back end it was opened on: a mode word its caller zeroed meanwhile
// does not silence it.
TEST_P(ParticleDevice, AZeroedModeWordStillLoadsAndDraws) {
  const uint32_t mode = vlEngine.mode;
  vlEngine.mode = 0;
  EXPECT_EQ(particle.Create(image.c_str()), VL_OK);
  EXPECT_EQ(particle.texture.width, 8u);
  BeginPoints();
  EXPECT_EQ(particle.Render(0, 0, Ahead(50)), VL_OK);
  EXPECT_EQ(particle.RenderMassBegin(), VL_OK);
  EXPECT_EQ(particle.RenderMass(0, 0, Ahead(50)), VL_OK);
  EXPECT_EQ(particle.RenderMassFinish(), VL_OK);
  const Frame frame = ReadFrame();
  EndFrame();
  vlEngine.mode = mode;
  EXPECT_NE(frame.At(kWidth / 2, kHeight / 2), (Rgb{0, 0, 0}));
  // A file no importer reads: the texture code.
  EXPECT_EQ(particle.Create("missing_particle.rga"), VL_ERR_IMAGE_NOT_LOADED);
}

// Without GL_ARB_point_parameters Create fails before it loads the image. The driver's
// extension list is cut with Mesa's override variable, which only takes effect for a process
// started with it: ctest runs this test on its own as draw_no_point_parameters, with the
// variable and this marker set; the ordinary run has no instance of it.
using OpenGLParticleDevice = ParticleDevice;
using Direct3D9ParticleDevice = ParticleDevice;

std::vector<DeviceBackEnd> OpenGLWithoutPointParameters() {
  if (!std::getenv("DRAW_TEST_NO_POINT_PARAMETERS")) return {};
  return OpenGLBackEnd();
}

TEST_P(OpenGLParticleDevice, CreateWithoutPointParametersLoadsNoImage) {
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  ASSERT_NE(extensions, nullptr);
  ASSERT_EQ(std::strstr(extensions, "GL_ARB_point_parameters"), nullptr)
      << "the override is not in effect";
  EXPECT_EQ(particle.Create(image.c_str()), VL_ERR_NO_POINT_PARAMETERS);
  EXPECT_EQ(particle.texture.width, 0u);
  EXPECT_EQ(particle.texture.glTexture, VL_NO_TEXTURE);
}

// A point given outside a batch, or after its batch has ended, has no locked segment to go to:
// it is refused, and nothing is written through the pointer of the last lock.
TEST_P(Direct3D9ParticleDevice, PointsWithoutALockedSegmentAreRefused) {
  ASSERT_EQ(particle.Create(image.c_str()), VL_OK);
  BeginPoints();
  EXPECT_EQ(particle.RenderMass(0, 0, Ahead(50)), VL_ERR_LOCK_VERTEX_BUFFER);  // no batch yet
  EXPECT_EQ(particle.RenderMassBegin(), VL_OK);
  EXPECT_EQ(particle.RenderMass(0, 0, Ahead(50)), VL_OK);
  EXPECT_EQ(particle.RenderMassFinish(), VL_OK);
  EXPECT_EQ(particle.writePointer, nullptr);
  EXPECT_EQ(particle.RenderMass(0, 0, Ahead(50)), VL_ERR_LOCK_VERTEX_BUFFER);
  EXPECT_EQ(particle.RenderMassFinish(), VL_ERR_LOCK_VERTEX_BUFFER);
  const Frame frame = ReadFrame();
  EndFrame();
  EXPECT_NE(frame.At(kWidth / 2, kHeight / 2), kBlack);  // the batch's point
}

// A batch leaves the point states as it found them: point sprites and blending off, depth
// writes on.
TEST_P(Direct3D9ParticleDevice, ABatchResetsThePointStates) {
  ASSERT_EQ(particle.Create(image.c_str()), VL_OK);
  BeginPoints();
  ASSERT_EQ(particle.RenderMassBegin(), VL_OK);
  for (int i = 0; i < 512; ++i) EXPECT_EQ(particle.RenderMass(0, 0, Ahead(100)), VL_OK);
  EXPECT_EQ(particle.RenderMassFinish(), VL_OK);
  EXPECT_FALSE(D3DRenderStateOn(D3DState::PointSprites));
  EXPECT_FALSE(D3DRenderStateOn(D3DState::AlphaBlend));
  EXPECT_TRUE(D3DRenderStateOn(D3DState::DepthWrites));
  EndFrame();
}

// A second Create makes a new point buffer and lets the first one go.
TEST_P(Direct3D9ParticleDevice, CreateAgainReleasesTheEarlierBuffer) {
  ASSERT_EQ(particle.Create(image.c_str()), VL_OK);
  IDirect3DVertexBuffer9* first = particle.vertexBuffer;
  ASSERT_NE(first, nullptr);
  D3DAddRef(first);  // ours, beside the particle's (and any binding)
  const unsigned long withParticle = D3DHolders(first);
  ASSERT_EQ(particle.Create(image.c_str()), VL_OK);
  EXPECT_NE(particle.vertexBuffer, first);
  EXPECT_EQ(D3DHolders(first), withParticle - 1);  // the particle's reference went
  D3DRelease(first);

  BeginPoints();
  EXPECT_EQ(particle.Render(0, 0, Ahead(50)), VL_OK);
  const Frame frame = ReadFrame();
  EndFrame();
  EXPECT_NE(frame.At(kWidth / 2, kHeight / 2), kBlack);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, ParticleDevice, DEVICE_BACKENDS);
// An OpenGL extension; Direct3D's point buffer.
INSTANTIATE_TEST_SUITE_P(BackEnds, OpenGLParticleDevice,
                         ::testing::ValuesIn(OpenGLWithoutPointParameters()), BackEndName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OpenGLParticleDevice);
INSTANTIATE_TEST_SUITE_P(BackEnds, Direct3D9ParticleDevice, DIRECT3D9_BACKEND);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Direct3D9ParticleDevice);

}  // namespace
