// The generated data folder through the saver's own loaders (under Wine, and natively on Mesa
// under Xvfb): every sky description
// through CVL_SKY::LoadFromXML with the install folder's image-import plug-ins, the particle and
// the logo through the engine, the preview shot through the same importers, the sprite sets
// through the scene's reader and the music through our bass.dll. On a real device of each back
// end, the sky box is drawn looking straight at each of its twelve edges and the pixels either
// side of the edge are compared with pixels beside each other inside the faces.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VELO.h"
#include "bass.h"
#include "device_test.h"
#include "sprite_set.h"
#include "sv_test_paths.h"

namespace {

const std::string kDist = svtest::DistPath();
// A sprite is a CVL_GFX, whose constructor resets the engine's mode word: made before any device.
CVL_SPRITE logo;

int Diff(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The descriptions name their images relative to the install folder, as the saver runs, with
// its importers and its near and far planes.
DeviceOptions AsTheSaverRuns() {
  DeviceOptions options;
  options.folder = kDist;
  options.importers = TestImporters::InstallFolder;
  options.nearPlane = 0.1f;
  options.farPlane = 30000.0f;
  return options;
}

class DataOnDevice : public DeviceTest {
 protected:
  DataOnDevice() : DeviceTest(AsTheSaverRuns()) {}

  // One frame of `sky` seen by a camera at the origin with these angles, cleared to magenta.
  Frame Draw(CVL_SKY& sky, float heading, float pitch) {
    BeginFrame({255, 0, 255});
    CVL_CAMERA camera;
    camera.orientation.x = pitch;
    camera.orientation.y = heading;
    camera.position = CVL_VECTOR(0, 0, 50);  // where the saver's camera starts; the box ignores it
    sky.Render(camera, false);
    Frame f = ReadFrame();
    EndFrame();
    return f;
  }

  // Looking straight at an edge puts it on the middle column (vertical edge) or the middle row.
  // Ratio of the median step across it (pixels 3 apart, one on each side) to the median step
  // between pixels 3 apart on either side; medians, so that single stars do not count.
  static float EdgeStep(const Frame& f, bool vertical) {
    std::vector<int> across, inside;
    const int mid = (vertical ? kWidth : kHeight) / 2, span = vertical ? kHeight : kWidth;
    for (int k = 40; k < span - 40; ++k) {
      auto at = [&](int offset) {
        return vertical ? f.At(mid + offset, k) : f.At(k, mid + offset);
      };
      across.push_back(Diff(at(-2), at(1)));
      inside.push_back(Diff(at(-6), at(-3)));
      inside.push_back(Diff(at(2), at(5)));
    }
    auto median = [](std::vector<int> v) {
      std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
      return static_cast<float>(v[v.size() / 2]);
    };
    return median(across) / std::max(median(inside), 1.0f);
  }

  // Worst edge of the twelve, and whether any pixel kept the clear colour (a hole in the box).
  float WorstEdge(CVL_SKY& sky, bool* holes) {
    float worst = 0;
    *holes = false;
    struct View {
      float heading, pitch;
      bool vertical;
    };
    std::vector<View> views;
    for (int k = 0; k < 4; ++k) {
      views.push_back({45.0f + 90 * k, 0, true});
      views.push_back({90.0f * k, 45, false});
      views.push_back({90.0f * k, -45, false});
    }
    for (const View& v : views) {
      Frame f = Draw(sky, v.heading, v.pitch);
      for (const Rgb& p : f.pixels) *holes |= p.r == 255 && p.g == 0 && p.b == 255;
      float step = EdgeStep(f, v.vertical);
      std::printf(
          "[ measured ] %s heading %g pitch %g: step across the edge %.2f x the step inside\n",
          BackEnd().name, v.heading, v.pitch, step);
      worst = std::max(worst, step);
    }
    return worst;
  }
};

TEST_P(DataOnDevice, EverySkyDescriptionLoadsWithItsImages) {
  struct Set {
    const char* file;
    unsigned size;
  } sets[] = {
      {"data\\skyboxl.xml", 256},  {"data\\skyboxm.xml", 512},  {"data\\skyboxh.xml", 1024},
      {"data\\fogsl.xml", 256},    {"data\\fogsm.xml", 512},    {"data\\fogsh.xml", 1024},
      {"data\\planetsl.xml", 256}, {"data\\planetsm.xml", 512}, {"data\\planetsh.xml", 1024},
      {"data\\clouds.xml", 512},   {"data\\cloudsh.xml", 1024}};
  for (const Set& s : sets) {
    CVL_SKY sky;
    ASSERT_EQ(sky.LoadFromXML(s.file), 0u) << s.file;
    for (int p = 0; p < 6; ++p) {
      EXPECT_EQ(sky.planes[p].width, s.size) << s.file << " plane " << p;
      EXPECT_EQ(sky.planes[p].height, s.size) << s.file << " plane " << p;
    }
    EXPECT_GT(sky.distance, 2100.0f) << s.file;  // beyond the farthest star
  }
}

TEST_P(DataOnDevice, SkyBoxJoinsAtEveryEdgeAndFillsTheView) {
  for (const char* file : {"data\\skyboxl.xml", "data\\skyboxh.xml"}) {
    CVL_SKY sky;
    ASSERT_EQ(sky.LoadFromXML(file), 0u);
    bool holes = true;
    EXPECT_LT(WorstEdge(sky, &holes), 1.8f) << file;
    EXPECT_FALSE(holes) << file << ": the box does not cover the view (far plane?)";
  }
}

TEST_P(DataOnDevice, EdgeCheckSeesPlanesInTheWrongPlace) {
  // The same images with Left and Right exchanged must show seams.
  CVL_SKY sky;
  ASSERT_EQ(sky.Load("data\\sky256_front.jpg", "data\\sky256_back.jpg", "data\\sky256_right.jpg",
                     "data\\sky256_left.jpg", "data\\sky256_top.jpg", "data\\sky256_bottom.jpg"),
            0u);
  sky.SetDistance(13500);
  bool holes = true;
  EXPECT_GT(WorstEdge(sky, &holes), 2.5f);
}

TEST_P(DataOnDevice, ParticleLogoAndShotLoad) {
  CVL_PARTICLE particle;
  particle.size = 350.5f;
  ASSERT_EQ(particle.Create("data\\particle.png"), 0u);
  EXPECT_EQ(particle.texture.width, 128u);
  EXPECT_EQ(logo.LoadFromFile("data\\logo.png"), 0u);
  CVL_TEXTURE shot;
  ASSERT_EQ(shot.LoadFromFile("data\\shot.jpg"), 0u);  // through the same importers
  EXPECT_EQ(shot.width, 1024u);                        // 640 wide, padded by the loader
  EXPECT_EQ(shot.height, 512u);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, DataOnDevice, DEVICE_BACKENDS);

TEST(DataFiles, SpriteSetsReadByTheSceneGiveEveryStartPicture) {
  struct Set {
    const char* file;
    int edge;
  } sets[] = {{"/data/res_low.usf", 48}, {"/data/res_med.usf", 80}, {"/data/res_high.usf", 128}};
  for (const Set& s : sets) {
    SpriteSet set;
    ASSERT_TRUE(set.LoadFromFile((kDist + s.file).c_str())) << s.file;
    set.CorrectColors();
    EXPECT_EQ(set.Edge(), s.edge);
    ASSERT_GE(set.UsablePictures(), 25) << s.file;  // start-up draws an index 0..24
    for (int k = 0; k < set.UsablePictures(); ++k) {
      int stars = 0;
      for (int r = 0; r < s.edge; ++r)
        for (int c = 0; c < s.edge; ++c) stars += set.Pixel(k, r, c) != 0;
      EXPECT_GT(stars, s.edge * s.edge / 40) << s.file << " picture " << k;
    }
  }
}

TEST(DataFiles, MusicOpensInOurBass) {
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
  const std::string track = svtest::DistPath("data/track.mp3");
  HSTREAM stream = BASS_StreamCreateFile(FALSE, track.c_str(), 0, 0, 0);
  EXPECT_NE(stream, 0u) << BASS_ErrorGetCode();
  if (stream) EXPECT_TRUE(BASS_ChannelPlay(stream, TRUE));
  BASS_Free();
}

}  // namespace
