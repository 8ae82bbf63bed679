// Layers without their clear tiles draw exactly the picture of their whole faces: frames read
// back with and without the tiles, at several camera angles, every pixel compared; and the
// tiles do leave the clear rest out (an occlusion query counts the pixels the layer touches).
#include "device_test.h"
#include "sv_test_paths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kPlaneNames[] = {"Front", "Back", "Left", "Right", "Top", "Bottom"};

// A sky box in smooth colours that differ on each face, so that every blend shows.
Texels BoxFace(int plane) {
  Texels t(128, 128, {0, 0, 0});
  for (unsigned y = 0; y < t.height; ++y)
    for (unsigned x = 0; x < t.width; ++x) {
      unsigned char* p = &t.bytes[(size_t(y) * t.width + x) * 4];
      p[0] = static_cast<unsigned char>(40 + x + plane * 20);
      p[1] = static_cast<unsigned char>(30 + y + plane * 10);
      p[2] = static_cast<unsigned char>(90 + ((x * 3 + y * 5 + plane * 40) % 120));
    }
  return t;
}

// A layer face of 512 x 512 (8 x 8 tiles): soft discs (alpha falling off to 0) in a few tiles, the
// rest clear, and a patch of colour with alpha 0, which adds nothing over source-alpha blending but
// does with a source factor of one.
Texels LayerFace(int plane) {
  Texels t(512, 512, {0, 0, 0}, 0);
  const struct {
    float x, y, radius;
  } discs[] = {{60.0f + plane * 11, 70, 18}, {380, 300.0f - plane * 9, 30}, {255.5f, 440, 12}};
  for (unsigned y = 0; y < t.height; ++y)
    for (unsigned x = 0; x < t.width; ++x) {
      float alpha = 0;
      for (const auto& d : discs) {
        const float r = std::hypot(x - d.x, y - d.y) / d.radius;
        if (r < 1) alpha = std::max(alpha, 1 - r * r);
      }
      unsigned char* p = &t.bytes[(size_t(y) * t.width + x) * 4];
      if (alpha > 0) {
        p[0] = static_cast<unsigned char>(200 - x / 4);
        p[1] = static_cast<unsigned char>(100 + y / 6);
        p[2] = static_cast<unsigned char>(60 + plane * 30);
        p[3] = static_cast<unsigned char>(alpha * 255);
      }
    }
  t.Fill(400, 20, 20, 20, {90, 20, 200}, 0);
  return t;
}

// Occlusion queries of each back end.
const PerBackEnd<unsigned (*)(const std::function<void()>&)> kSamplesDrawn = {GLSamplesDrawn,
                                                                              D3DSamplesDrawn};

class LayerTilesDevice : public DeviceTest {
 protected:
  void TearDown() override {
    for (CVL_SKY* s : {&box, &tiled, &whole, &prefetched}) ReleaseTextures(s->planes, 6);
    VL_SetLayerTiles(true);
    DeviceTest::TearDown();
  }

  void LoadSkies() {
    std::string boxFiles[6], layerFiles[6];
    for (int i = 0; i < 6; ++i) {
      boxFiles[i] =
          WriteImage((std::string("tiles_box_") + kPlaneNames[i] + ".rga").c_str(), BoxFace(i));
      layerFiles[i] =
          WriteImage((std::string("tiles_layer_") + kPlaneNames[i] + ".rga").c_str(), LayerFace(i));
    }
    ASSERT_EQ(box.Load(boxFiles[0].c_str(), boxFiles[1].c_str(), boxFiles[2].c_str(),
                       boxFiles[3].c_str(), boxFiles[4].c_str(), boxFiles[5].c_str()),
              VL_OK);
    for (CVL_SKY* layer : {&tiled, &whole})
      ASSERT_EQ(layer->Load(layerFiles[0].c_str(), layerFiles[1].c_str(), layerFiles[2].c_str(),
                            layerFiles[3].c_str(), layerFiles[4].c_str(), layerFiles[5].c_str()),
                VL_OK);
    // The same layer once more, its faces decoded and judged by the prefetch workers.
    const std::string xml = svtest::RunPath("tiles_layer.xml");
    std::FILE* file = std::fopen(xml.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "<Sky><Desc type=\"Box\" distance=\"100\"/>\n");
    for (int i = 0; i < 6; ++i)
      std::fprintf(file, "<%sPlane texture=\"%s\" disp=\"0.001\"/>\n", kPlaneNames[i],
                   layerFiles[i].c_str());  // the disp of a sky loaded with Load
    std::fprintf(file, "</Sky>\n");
    std::fclose(file);
    const std::string importers = svtest::TestBinPath("drawables");
    const char* descriptions[] = {xml.c_str()};
    ASSERT_EQ(VL_PrefetchSkyImages(importers.c_str(), descriptions, 1), VL_OK);
    ASSERT_EQ(prefetched.LoadFromXML(xml.c_str()), VL_OK);
  }

  static CVL_CAMERA Camera(float pitch, float heading, float roll) {
    CVL_CAMERA camera;
    camera.orientation.x = pitch;
    camera.orientation.y = heading;
    camera.orientation.z = roll;
    return camera;
  }

  Frame Draw(CVL_SKY& layer, const CVL_CAMERA& view) {
    BeginFrame();
    EXPECT_EQ(box.Render(view, false), VL_OK);
    EXPECT_EQ(layer.Render(view, true), VL_OK);
    Frame frame = ReadFrame();
    EndFrame();
    return frame;
  }

  // Pixels the layer's draw touches for the camera (an occlusion query: samples that passed
  // every test, the scissor's among them), inside a frame over the box.
  unsigned Samples(CVL_SKY& layer, const CVL_CAMERA& view) {
    BeginFrame();
    EXPECT_EQ(box.Render(view, false), VL_OK);
    const unsigned samples =
        Expected(kSamplesDrawn)([&] { EXPECT_EQ(layer.Render(view, true), VL_OK); });
    EndFrame();
    return samples;
  }

  CVL_SKY box, tiled, whole, prefetched;
};

TEST_P(LayerTilesDevice, TilesLeaveThePictureAsTheWholeFacesDrawIt) {
  LoadSkies();
  const CVL_CAMERA views[] = {Camera(0, 0, 0),       Camera(21, 37, 0),     Camera(-48, 123, 0),
                              Camera(75, 200, 10),   Camera(5, 300, -20),   Camera(-89, 45, 0),
                              Camera(33.3f, 271, 7), Camera(-12, 171.5f, 0)};
  // The geometry is built by each layer's first Render: the tiled one with tiles, the other
  // with whole faces.
  Draw(tiled, views[0]);
  Draw(prefetched, views[0]);
  VL_SetLayerTiles(false);
  Draw(whole, views[0]);
  VL_SetLayerTiles(true);
  for (const CVL_CAMERA& view : views) {
    SCOPED_TRACE("pitch " + std::to_string(view.orientation.x) + " heading " +
                 std::to_string(view.orientation.y) + " roll " +
                 std::to_string(view.orientation.z));
    const Frame withTiles = Draw(tiled, view);
    const Frame withoutTiles = Draw(whole, view);
    const Frame workersTiles = Draw(prefetched, view);
    int differing = 0, firstX = -1, firstY = -1, layerPixels = 0;
    const Frame boxAlone = [&] {
      BeginFrame();
      box.Render(view, false);
      Frame f = ReadFrame();
      EndFrame();
      return f;
    }();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Rgb whole = withoutTiles.At(x, y);
        if ((withTiles.At(x, y) != whole || workersTiles.At(x, y) != whole) && differing++ == 0)
          firstX = x, firstY = y;
        layerPixels += withoutTiles.At(x, y) != boxAlone.At(x, y);
      }
    EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY << ": "
                            << withTiles.At(std::max(firstX, 0), std::max(firstY, 0)) << " against "
                            << withoutTiles.At(std::max(firstX, 0), std::max(firstY, 0));
    // The layer shows in the picture (the comparison is not between two empty layers).
    EXPECT_GT(layerPixels, 0);
  }

  // And the tiles leave the clear rest out: the tiled layer touches far fewer pixels.
  for (const CVL_CAMERA& view : {views[1], views[4]}) {
    const unsigned withTiles = Samples(tiled, view), wholeFaces = Samples(whole, view);
    EXPECT_GT(withTiles, 0u);
    EXPECT_LT(withTiles, wholeFaces * 0.8) << "the whole faces touch " << wholeFaces;
    EXPECT_EQ(Samples(prefetched, view), withTiles);
  }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, LayerTilesDevice, DEVICE_BACKENDS);

}  // namespace
