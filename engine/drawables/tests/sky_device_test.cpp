// Sky sets on a real device: which image faces which way, loading from XML, blended layers.
#include <memory>
#include "device_test.h"
#include "sv_test_paths.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const Rgb kBlack{0, 0, 0};
const Rgb kMarker{255, 255, 255};  // the top-left quadrant of every plane image
enum { FRONT, BACK, LEFT, RIGHT, TOP, BOTTOM };
const char* const kPlaneNames[] = {"Front", "Back", "Left", "Right", "Top", "Bottom"};
const Rgb kPlaneColours[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                             {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
// The plane straight ahead at heading 0: the OpenGL viewer looks along -z at the quad carrying
// the Back image, the Direct3D viewer along +z at the Front plane.
const PerBackEnd<int> kPlaneAhead = {BACK, FRONT};

class SkyDevice : public DeviceTest {
 protected:
  void TearDown() override {
    ReleaseTextures(sky.planes, 6);
    DeviceTest::TearDown();  // closing the device releases the sky's box
    EXPECT_EQ(sky.vertexBuffer, nullptr);
  }

  // Six 16 x 16 images in their plane's colour, top-left quadrant white, and a description.
  std::string WriteBox(const char* name, float distance) {
    std::string planes;
    for (int i = 0; i < 6; ++i) {
      Texels texels(16, 16, kPlaneColours[i]);
      texels.Fill(0, 0, 8, 8, kMarker);
      const std::string file =
          WriteImage((std::string("sky_") + kPlaneNames[i] + ".rga").c_str(), texels);
      planes += std::string("<") + kPlaneNames[i] + "Plane texture=\"" + file + "\"/>\n";
    }
    return WriteXml(name, distance, planes);
  }

  std::string WriteXml(const char* name, float distance, const std::string& planes) {
    const std::string path = svtest::RunPath(name);
    std::FILE* file = std::fopen(path.c_str(), "w");
    EXPECT_NE(file, nullptr);
    if (file) {
      std::fprintf(file, "<Sky>\n<Desc type=\"Box\" distance=\"%g\"/>\n%s</Sky>\n", distance,
                   planes.c_str());
      std::fclose(file);
    }
    return path;
  }

  // One frame with `sky` drawn by `camera`; returns it.
  Frame Draw(CVL_SKY& target, const CVL_CAMERA& view, bool blend, CVL_SKY* layer = nullptr,
             bool layerBlend = true) {
    BeginFrame();
    EXPECT_EQ(target.Render(view, blend), VL_OK);
    if (layer) {
      EXPECT_EQ(layer->Render(view, layerBlend), VL_OK);
    }
    Frame frame = ReadFrame();
    EndFrame();
    return frame;
  }

  static CVL_CAMERA Camera(float heading, float pitch) {
    CVL_CAMERA camera;
    camera.orientation.x = pitch;
    camera.orientation.y = heading;
    return camera;
  }

  void BuildCopyAndDrop(const std::function<void(const CVL_SKY&)>& built,
                        const std::function<void()>& gone);

  CVL_SKY sky;
};

// Which image fills the centre of the screen. At heading 0 the OpenGL viewer looks along -z at
// the quad carrying the Back image, the Direct3D viewer along +z at the Front plane.
TEST_P(SkyDevice, EachHeadingAndPitchFacesItsPlane) {
  ASSERT_EQ(sky.LoadFromXML(WriteBox("sky_box.xml", 100).c_str()), VL_OK);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(sky.planes[i].pixels, nullptr) << kPlaneNames[i];  // the device alone holds it
    EXPECT_EQ(sky.planes[i].width, 16u) << kPlaneNames[i];
  }
  struct Case {
    float heading, pitch;
    PerBackEnd<int> seen;  // the plane seen
  } cases[] = {
      {0, 0, {BACK, FRONT}},    {90, 0, {LEFT, LEFT}}, {180, 0, {FRONT, BACK}},
      {270, 0, {RIGHT, RIGHT}}, {0, 90, {TOP, TOP}},   {0, -90, {BOTTOM, BOTTOM}},
  };
  for (const Case& c : cases) {
    const Frame frame = Draw(sky, Camera(c.heading, c.pitch), false);
    const int seen = Expected(c.seen);
    // Around the centre: three points in the plane's colour, one in its image's white quadrant.
    const int offsets[4][2] = {{-40, -40}, {40, -40}, {-40, 40}, {40, 40}};
    int planeColoured = 0, marked = -1;
    for (int k = 0; k < 4; ++k) {
      const Rgb at = frame.At(kWidth / 2 + offsets[k][0], kHeight / 2 + offsets[k][1]);
      planeColoured += at == kPlaneColours[seen];
      if (at == kMarker) marked = k;
    }
    EXPECT_EQ(planeColoured, 3) << "heading " << c.heading << " pitch " << c.pitch << ": expected "
                                << kPlaneNames[seen] << ", centre "
                                << frame.At(kWidth / 2, kHeight / 2);
    EXPECT_NE(marked, -1) << "heading " << c.heading << " pitch " << c.pitch;
    if (c.pitch == 0) {
      // Upright and not mirrored: the image's top-left quadrant is at the screen's top-left.
      EXPECT_EQ(marked, 0) << "heading " << c.heading;
    }
    std::printf(
        "[ measured ] %s heading %g pitch %g: %s plane, its top-left quadrant at screen %s\n",
        BackEnd().name, c.heading, c.pitch, kPlaneNames[seen],
        marked < 0
            ? "-"
            : (const char*[]){"top-left", "top-right", "bottom-left", "bottom-right"}[marked]);
  }
  EXPECT_NE(sky.geometry, -1);
}

// Faces meet without a dark line: with plain white 4 x 4 images (linear filtering, so the outer
// half texel is a wide band on screen), the edge between two planes at heading 45 is as bright
// as the planes themselves.
TEST_P(SkyDevice, FacesJoinWithoutADarkLineAtTheirEdges) {
  std::string planes;
  const std::string white = WriteImage("sky_white.rga", Texels(4, 4, kMarker));
  for (const char* name : kPlaneNames)
    planes += std::string("<") + name + "Plane texture=\"" + white + "\"/>\n";
  ASSERT_EQ(sky.LoadFromXML(WriteXml("sky_white.xml", 100, planes).c_str()), VL_OK);
  const Frame frame = Draw(sky, Camera(45, 0), false);
  int darkest = 255;
  for (int x = kWidth / 2 - 30; x <= kWidth / 2 + 30; ++x) {
    const Rgb at = frame.At(x, kHeight / 2);
    darkest = std::min<int>(darkest, std::min<int>(at.r, std::min<int>(at.g, at.b)));
  }
  EXPECT_GE(darkest, 250) << "a dark line where the faces meet";
}

TEST_P(SkyDevice, CameraFarFromTheOriginSeesTheSameBox) {
  ASSERT_EQ(sky.LoadFromXML(WriteBox("sky_box.xml", 100).c_str()), VL_OK);
  CVL_CAMERA home = Camera(30, 20);
  CVL_CAMERA away = home;
  away.position = CVL_VECTOR(1234.0f, -567.0f, 8910.0f);
  const Frame atOrigin = Draw(sky, home, false);
  const Frame farAway = Draw(sky, away, false);
  int differing = 0;
  for (int y = 20; y < kHeight; y += 40)
    for (int x = 20; x < kWidth; x += 40) differing += atOrigin.At(x, y) != farAway.At(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_NE(farAway.At(kWidth / 2, kHeight / 2), kBlack);
}

const PerBackEnd<Rgb> kUnblendedLayer = {kBlack, {0, 0, 127}};
const PerBackEnd<int> kUnblendedTolerance = {0, 2};

TEST_P(SkyDevice, BlendedLayerMixesWithTheBoxBehindIt) {
  ASSERT_EQ(sky.LoadFromXML(WriteBox("sky_box.xml", 100).c_str()), VL_OK);
  // Layers: black at half alpha on every plane.
  const std::string shade = WriteImage("sky_shade.rga", Texels(16, 16, kBlack, 128));
  CVL_SKY blended, opaque;
  ASSERT_EQ(blended.Load(shade.c_str(), shade.c_str(), shade.c_str(), shade.c_str(), shade.c_str(),
                         shade.c_str()),
            VL_OK);
  ASSERT_EQ(opaque.Load(shade.c_str(), shade.c_str(), shade.c_str(), shade.c_str(), shade.c_str(),
                        shade.c_str()),
            VL_OK);
  const CVL_CAMERA view = Camera(90, 0);  // the blue Left plane on both back ends
  const Rgb halfBlue{0, 0, 127};

  Frame frame = Draw(sky, view, false, &blended, true);
  EXPECT_TRUE(Near(frame.At(kWidth / 2 + 40, kHeight / 2 + 40), halfBlue))
      << frame.At(kWidth / 2 + 40, kHeight / 2 + 40);

  // Without blending: OpenGL draws the layer opaque; Direct3D 9 switches alpha blending on in
  // every call whatever the flag says (Direct3D9SkyDevice below: and it stays on).
  frame = Draw(sky, view, false, &opaque, false);
  const Rgb centre = frame.At(kWidth / 2 + 40, kHeight / 2 + 40);
  EXPECT_TRUE(Near(centre, Expected(kUnblendedLayer), Expected(kUnblendedTolerance))) << centre;
  ReleaseTextures(blended.planes, 6);
  ReleaseTextures(opaque.planes, 6);
}

TEST_P(SkyDevice, DistanceIsTakenOnlyByTheFirstRender) {
  ASSERT_EQ(sky.LoadFromXML(WriteBox("sky_box.xml", 100).c_str()), VL_OK);
  const CVL_CAMERA view = Camera(0, 0);
  EXPECT_NE(Draw(sky, view, false).At(kWidth / 2, kHeight / 2), kBlack);
  sky.SetDistance(0.5f);  // inside the near plane: a box built now would be clipped away
  EXPECT_NE(Draw(sky, view, false).At(kWidth / 2, kHeight / 2), kBlack);

  CVL_SKY tooClose;
  ASSERT_EQ(tooClose.LoadFromXML(WriteBox("sky_close.xml", 100).c_str()), VL_OK);
  tooClose.SetDistance(0.5f);
  EXPECT_EQ(Draw(tooClose, view, false).At(kWidth / 2, kHeight / 2), kBlack);
  ReleaseTextures(tooClose.planes, 6);
}

TEST_P(SkyDevice, FailedLoadsKeepWhatCameBefore) {
  // The Left image cannot be loaded: Front and Back have theirs, the rest none.
  std::string planes;
  for (int i = 0; i < 6; ++i) {
    const std::string file = i == LEFT
                                 ? std::string("no_such_left.rga")
                                 : WriteImage("sky_plain.rga", Texels(4, 4, kPlaneColours[i]));
    planes += std::string("<") + kPlaneNames[i] + "Plane texture=\"" + file + "\" disp=\"" +
              std::to_string(i) + "\"/>";
  }
  EXPECT_EQ(sky.LoadFromXML(WriteXml("sky_bad_image.xml", 42, planes).c_str()),
            VL_ERR_IMAGE_NOT_LOADED);
  EXPECT_EQ(sky.distance, 42.0f);
  EXPECT_EQ(sky.planes[FRONT].width, 4u);
  EXPECT_EQ(sky.planes[BACK].width, 4u);
  EXPECT_EQ(sky.planes[LEFT].width, 0u);
  EXPECT_EQ(sky.planes[BOTTOM].width, 0u);
  EXPECT_EQ(sky.disp[BOTTOM], 5.0f);

  // No BottomPlane: 1, five disp stored, no image loaded.
  CVL_SKY partial;
  planes.clear();
  for (int i = 0; i < BOTTOM; ++i)
    planes += std::string("<") + kPlaneNames[i] + "Plane texture=\"x.rgba\" disp=\"" +
              std::to_string(i + 1) + "\"/>";
  EXPECT_EQ(partial.LoadFromXML(WriteXml("sky_five.xml", 7, planes).c_str()), VL_ERR_XML_CONTENT);
  EXPECT_EQ(partial.distance, 7.0f);
  EXPECT_EQ(partial.disp[TOP], 5.0f);
  EXPECT_EQ(partial.disp[BOTTOM], 0.001f);
  for (const CVL_TEXTURE& plane : partial.planes) EXPECT_EQ(plane.width, 0u);

  EXPECT_EQ(partial.LoadFromXML("no_such_sky.xml"), VL_ERR_XML_FILE);
}

// The folder of the importer that the prefetch workers use here: it hands back inverted
// colours, the engine's own importer does not, so the drawn colour tells who decoded a face.
std::string InvertingImporterFolder() { return svtest::TestBinPath("drawables-inverted"); }

Rgb Inverted(Rgb c) { return {255 - c.r, 255 - c.g, 255 - c.b}; }

// What the workers decoded ahead is what the load uploads, once; dropped images are not used.
TEST_P(SkyDevice, PrefetchedFacesAreTheOnesUploadedOnce) {
  const std::string xml = WriteBox("sky_prefetch.xml", 100);
  const std::string folder = InvertingImporterFolder();
  const char* descriptions[] = {xml.c_str(), "no_such_description.xml", nullptr};
  const int seen = Expected(kPlaneAhead);
  // Each load into a sky of its own (a sky's geometry is built by its first Render).
  auto loadAndDraw = [&](CVL_SKY& target) {
    EXPECT_EQ(target.LoadFromXML(xml.c_str()), VL_OK);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(target.planes[i].pixels, nullptr) << kPlaneNames[i];
    // Bottom-right of the centre: the plane's colour (the marker is top-left).
    return Draw(target, Camera(0, 0), false).At(kWidth / 2 + 40, kHeight / 2 + 40);
  };
  CVL_SKY again, dropped;

  ASSERT_EQ(VL_PrefetchSkyImages(folder.c_str(), descriptions, 3), VL_OK);
  EXPECT_EQ(loadAndDraw(sky), Inverted(kPlaneColours[seen]));
  // Taken once: the next load decodes with the engine's importer.
  EXPECT_EQ(loadAndDraw(again), kPlaneColours[seen]);
  ASSERT_EQ(VL_PrefetchSkyImages(folder.c_str(), descriptions, 1), VL_OK);
  VL_DropPrefetchedImages();
  EXPECT_EQ(loadAndDraw(dropped), kPlaneColours[seen]);

  // Their geometry goes with them, the device still open; the textures are given back here.
  ReleaseTextures(again.planes, 6);
  ReleaseTextures(dropped.planes, 6);
}

// Image files queued by name (as the particles' and the logo's are) go the same way: the first
// load of the file takes what a worker decoded, a later one decodes it again.
TEST_P(SkyDevice, PrefetchedImageFilesAreTakenByTheirFirstLoad) {
  const std::string xml = WriteBox("sky_files.xml", 100);
  const int seen = Expected(kPlaneAhead);
  const std::string face =
      svtest::RunPath((std::string("sky_") + kPlaneNames[seen] + ".rga").c_str());
  const char* files[] = {face.c_str(), nullptr};
  ASSERT_EQ(VL_PrefetchImages(InvertingImporterFolder().c_str(), files, 2), VL_OK);
  CVL_SKY again;
  for (CVL_SKY* target : {&sky, &again}) ASSERT_EQ(target->LoadFromXML(xml.c_str()), VL_OK);
  EXPECT_EQ(Draw(sky, Camera(0, 0), false).At(kWidth / 2 + 40, kHeight / 2 + 40),
            Inverted(kPlaneColours[seen]));
  EXPECT_EQ(Draw(again, Camera(0, 0), false).At(kWidth / 2 + 40, kHeight / 2 + 40),
            kPlaneColours[seen]);
  ReleaseTextures(again.planes, 6);
}

// A face the workers could not decode is decoded by the load itself and fails as it always
// did; the faces before it are the workers'.
TEST_P(SkyDevice, PrefetchFailuresAreReportedByTheLoad) {
  std::string planes;
  for (int i = 0; i < 6; ++i) {
    const std::string file =
        i == LEFT ? std::string("no_such_left.rga")
                  : WriteImage("sky_plain_prefetch.rga", Texels(4, 4, kPlaneColours[FRONT]));
    planes += std::string("<") + kPlaneNames[i] + "Plane texture=\"" + file + "\"/>";
  }
  const std::string xml = WriteXml("sky_prefetch_bad.xml", 100, planes);
  const char* descriptions[] = {xml.c_str()};
  ASSERT_EQ(VL_PrefetchSkyImages(InvertingImporterFolder().c_str(), descriptions, 1), VL_OK);
  EXPECT_EQ(sky.LoadFromXML(xml.c_str()), VL_ERR_IMAGE_NOT_LOADED);
  EXPECT_EQ(sky.planes[FRONT].width, 4u);
  EXPECT_EQ(sky.planes[LEFT].width, 0u);
  VL_DropPrefetchedImages();  // the faces after the failing one were never taken
}

// The device keeps the back end it was opened on: a mode word its caller zeroed meanwhile
// does not silence it.
TEST_P(SkyDevice, AZeroedModeWordStillBuildsAndDraws) {
  ASSERT_EQ(sky.LoadFromXML(WriteBox("sky_box.xml", 100).c_str()), VL_OK);
  BeginFrame();
  const uint32_t mode = vlEngine.mode;
  vlEngine.mode = 0;
  EXPECT_EQ(sky.Render(Camera(0, 0), false), VL_OK);
  vlEngine.mode = mode;
  EXPECT_NE(sky.geometry, -1);
  const Frame frame = ReadFrame();
  EndFrame();
  EXPECT_NE(frame.At(kWidth / 2, kHeight / 2), kBlack);
}

// The sky that built the geometry releases it when it goes while the device is open; copies,
// which share it, release nothing. `built` sees the geometry once a copy of the sky has come
// and gone, `gone` after the sky went.
void SkyDevice::BuildCopyAndDrop(const std::function<void(const CVL_SKY&)>& built,
                                 const std::function<void()>& gone) {
  {
    CVL_SKY local;
    ASSERT_EQ(local.LoadFromXML(WriteBox("sky_local.xml", 100).c_str()), VL_OK);
    Draw(local, Camera(0, 0), false);
    ASSERT_NE(local.geometry, -1);
    { CVL_SKY copy = local; }
    built(local);
    EXPECT_NE(Draw(local, Camera(0, 0), false).At(kWidth / 2, kHeight / 2), kBlack);
    ReleaseTextures(local.planes, 6);
  }
  gone();
}

// OpenGL: a display list; Direct3D 9: a vertex buffer, its first Render marks the geometry built.
using OpenGLSkyDevice = SkyDevice;
using Direct3D9SkyDevice = SkyDevice;

TEST_P(OpenGLSkyDevice, TheBuilderReleasesItsListCopiesDoNot) {
  GLuint list = 0;
  BuildCopyAndDrop(
      [&](const CVL_SKY& sky) {
        list = static_cast<GLuint>(sky.geometry);
        EXPECT_TRUE(glIsList(list));
      },
      [&] { EXPECT_FALSE(glIsList(list)); });
}

TEST_P(Direct3D9SkyDevice, TheBuilderReleasesItsBufferCopiesDoNot) {
  IDirect3DVertexBuffer9* buffer = nullptr;
  unsigned long holdersWithSky = 0;
  BuildCopyAndDrop(
      [&](const CVL_SKY& sky) {
        EXPECT_EQ(sky.geometry, 1);
        buffer = sky.vertexBuffer;
        ASSERT_NE(buffer, nullptr);
        D3DAddRef(buffer);
        holdersWithSky = D3DHolders(buffer);
      },
      [&] {
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(D3DHolders(buffer), holdersWithSky - 1);
        D3DRelease(buffer);
      });
}

// Direct3D 9 switches alpha blending on for a layer whatever the flag says, and leaves it on.
TEST_P(Direct3D9SkyDevice, AnUnblendedLayerLeavesAlphaBlendingOn) {
  const std::string shade = WriteImage("sky_shade.rga", Texels(16, 16, kBlack, 128));
  ASSERT_EQ(sky.Load(shade.c_str(), shade.c_str(), shade.c_str(), shade.c_str(), shade.c_str(),
                     shade.c_str()),
            VL_OK);
  BeginFrame();
  EXPECT_EQ(sky.Render(Camera(90, 0), false), VL_OK);
  EXPECT_TRUE(D3DRenderStateOn(D3DState::AlphaBlend));
  EndFrame();
}

// The box a sky built, watched past the sky's end: its display list (OpenGL), or a hold of the
// watcher's own on its vertex buffer (Direct3D 9).
bool HasBox(const CVL_SKY& sky) {
  return sky.vertexBuffer != nullptr || glIsList(static_cast<GLuint>(sky.geometry));
}
class BoxWatch {
 public:
  explicit BoxWatch(const CVL_SKY& sky)
      : list_(static_cast<GLuint>(sky.geometry)), buffer_(sky.vertexBuffer) {
    EXPECT_TRUE(HasBox(sky)) << "the sky has built no box";
    if (buffer_) {
      D3DAddRef(buffer_);
      holders_ = D3DHolders(buffer_);
    }
  }
  ~BoxWatch() {
    if (buffer_) D3DRelease(buffer_);
  }
  BoxWatch(const BoxWatch&) = delete;
  BoxWatch& operator=(const BoxWatch&) = delete;
  // True once the sky that built the box has let go of it.
  bool Released() const { return buffer_ ? D3DHolders(buffer_) == holders_ - 1 : !glIsList(list_); }

 private:
  GLuint list_;
  IDirect3DVertexBuffer9* buffer_;
  unsigned long holders_ = 0;
};

// A copy shares its original's box until the original goes; then the copy's handle reaches
// nothing that was released, and the copy draws through a box of its own.
TEST_P(SkyDevice, ACopyOutlivingItsOriginalBuildsABoxOfItsOwn) {
  CVL_SKY copy;
  std::unique_ptr<BoxWatch> originalBox;
  {
    CVL_SKY original;
    ASSERT_EQ(original.LoadFromXML(WriteBox("sky_original.xml", 100).c_str()), VL_OK);
    Draw(original, Camera(0, 0), false);
    copy = original;
    EXPECT_NE(Draw(copy, Camera(0, 0), false).At(kWidth / 2, kHeight / 2), kBlack);
    originalBox = std::make_unique<BoxWatch>(original);
  }
  EXPECT_TRUE(originalBox->Released()) << "the original's box went with it";
  EXPECT_NE(Draw(copy, Camera(0, 0), false).At(kWidth / 2, kHeight / 2), kBlack);
  EXPECT_TRUE(HasBox(copy));
  ReleaseTextures(copy.planes, 6);
}

// A sky assigned over still releases the box it built when it goes.
TEST_P(SkyDevice, ASkyAssignedOverReleasesItsOwnBox) {
  ASSERT_EQ(sky.LoadFromXML(WriteBox("sky_assigned_from.xml", 100).c_str()), VL_OK);
  Draw(sky, Camera(0, 0), false);
  std::unique_ptr<BoxWatch> otherBox;
  {
    CVL_SKY other;
    ASSERT_EQ(other.LoadFromXML(WriteBox("sky_assigned_over.xml", 100).c_str()), VL_OK);
    Draw(other, Camera(0, 0), false);
    otherBox = std::make_unique<BoxWatch>(other);
    ReleaseTextures(other.planes, 6);
    other = sky;
    EXPECT_NE(Draw(other, Camera(0, 0), false).At(kWidth / 2, kHeight / 2), kBlack);
  }
  EXPECT_TRUE(otherBox->Released());
  EXPECT_TRUE(HasBox(sky));
  EXPECT_NE(Draw(sky, Camera(0, 0), false).At(kWidth / 2, kHeight / 2), kBlack);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, SkyDevice, DEVICE_BACKENDS);
INSTANTIATE_TEST_SUITE_P(BackEnds, OpenGLSkyDevice, OPENGL_BACKEND);
INSTANTIATE_TEST_SUITE_P(BackEnds, Direct3D9SkyDevice, DIRECT3D9_BACKEND);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Direct3D9SkyDevice);

}  // namespace
