// The frame drawn once per monitor: the animation steps once, each view gets the very frame a
// single view gets, in its own part of the window, and each its logo in its own corner.
#include "frame_replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame_test_support.h"
#include "scene_random.h"

namespace {

int Checker(int k, int r, int c) { return (r + c + k) % 2 ? 200 : 0; }

// Records the views it is told to draw into as well.
class ViewRecorder : public RecordingRenderer {
 public:
  std::vector<std::pair<float, float>> logos;
  void SelectView(const SceneView& v) override {
    calls.push_back("view " + std::to_string(v.x) + "," + std::to_string(v.y) + " " +
                    std::to_string(v.width) + "x" + std::to_string(v.height));
  }
  uint32_t RenderLogo(float x, float y) override {
    logos.push_back({x, y});
    return RecordingRenderer::RenderLogo(x, y);
  }
};

// Two animations from the same seed and start: one told to one renderer, one through a replay.
// The generator is the process's one: each flight starts (seeded) just before it runs.
struct Flights {
  SpriteSet sprites = MakeSprites(3, 8, Checker);
  StarTable single, replayed;
  FrameAnimation one, both;
  void Start(FrameAnimation& anim, StarTable& stars) {
    FrameSetup setup;
    setup.width = 2304, setup.height = 1024;
    SceneSeed(777);
    anim.Start(setup);
    PlaceStars(stars, sprites.StarCount());
    anim.ChooseFirstPicture(sprites.UsablePictures());
  }
};

const std::vector<SceneView> kViews = {{0, 0, 1280, 1024}, {1280, 0, 1024, 768}};
const SceneView kWhole = {0, 0, 2304, 1024};

// Picture phase and scatter phase alike: every view draws the single view's frame.
TEST(FrameReplay, EachViewDrawsTheOneFlightsFrame) {
  Flights f;
  const int kFrames = 40;  // the first scatter phase, then the first picture phase
  std::vector<RecordingRenderer> singleFrames(kFrames);
  std::vector<FrameAnimation> singleStates;
  f.Start(f.one, f.single);
  for (RecordingRenderer& plain : singleFrames) {
    ASSERT_TRUE(f.one.Step(0.25f, f.sprites, f.single, plain));
    singleStates.push_back(f.one);
  }
  f.Start(f.both, f.replayed);
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    const RecordingRenderer& plain = singleFrames[frame];
    const FrameAnimation& one = singleStates[frame];
    ViewRecorder out;
    FrameReplay replay(out, kViews, kWhole);
    ASSERT_TRUE(f.both.Step(0.25f, f.sprites, f.replayed, replay));
    EXPECT_FALSE(replay.Failed());

    // The animation moved once: the same state as the single view's.
    EXPECT_EQ(one.camera[0], f.both.camera[0]);
    EXPECT_EQ(one.camera[2], f.both.camera[2]);
    EXPECT_EQ(one.layerSpin, f.both.layerSpin);
    EXPECT_EQ(one.pictureStarCount, f.both.pictureStarCount);

    // Cleared over the whole window, each view's 3D frame, then the logos, one present.
    std::vector<std::string> frameCalls(plain.calls.begin() + 1, plain.calls.end() - 2);
    std::vector<std::string> want = {"view 0,0 2304x1024", "begin", "camera"};
    for (const SceneView& v : kViews) {
      want.push_back("view " + std::to_string(v.x) + "," + std::to_string(v.y) + " " +
                     std::to_string(v.width) + "x" + std::to_string(v.height));
      want.insert(want.end(), frameCalls.begin(), frameCalls.end());
    }
    want.insert(want.end(), {"view 0,0 2304x1024", "logo", "logo", "finish"});
    EXPECT_EQ(want, out.calls);

    // The stars and layer angles of the single frame, once per view.
    ASSERT_EQ(out.picture.size(), 2 * plain.picture.size());
    ASSERT_EQ(out.freeStars.size(), 2 * plain.freeStars.size());
    for (size_t i = 0; i < out.freeStars.size(); ++i) {
      const Point& a = out.freeStars[i];
      const Point& b = plain.freeStars[i % plain.freeStars.size()];
      EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.brightness == b.brightness &&
                  a.alpha == b.alpha)
          << i;
    }
    for (size_t i = 0; i < out.picture.size(); ++i)
      EXPECT_EQ(out.picture[i].x, plain.picture[i % plain.picture.size()].x) << i;
    ASSERT_EQ(out.layerAngles.size(), 2 * plain.layerAngles.size());
    for (size_t i = 0; i < out.layerAngles.size(); ++i)
      EXPECT_EQ(out.layerAngles[i].heading,
                plain.layerAngles[i % plain.layerAngles.size()].heading);
    EXPECT_EQ(out.cameraZ, plain.cameraZ);

    // Each logo 270 and 180 pixels in from its own monitor's bottom-right corner.
    ASSERT_EQ(out.logos.size(), 2u);
    EXPECT_EQ(out.logos[0], std::make_pair(1280.0f - 270, 1024.0f - 180));
    EXPECT_EQ(out.logos[1], std::make_pair(2304.0f - 270, 768.0f - 180));
  }
}

// A star or logo that fails to draw in any view: the frame is finished and the replay says so.
TEST(FrameReplay, AFailedDrawFinishesTheFrame) {
  struct Case {
    const char* name;
    int failStar;  // over both views' draws
    bool failLogo;
    int logos;  // logo draws tried
  } cases[] = {
      {"a star in the first view", 3, false, 0},
      {"a star in the second view", -2, false, 0},  // -2: the first star of the second view
      {"a logo", -1, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flights f;
    RecordingRenderer plain;
    f.Start(f.one, f.single);
    ASSERT_TRUE(f.one.Step(0.25f, f.sprites, f.single, plain));
    f.Start(f.both, f.replayed);
    const int perView = static_cast<int>(plain.freeStars.size() + plain.picture.size());
    ViewRecorder out;
    out.failStar = c.failStar == -2 ? perView : c.failStar;
    out.failLogo = c.failLogo;
    FrameReplay replay(out, kViews, kWhole);
    f.both.Step(0.25f, f.sprites, f.replayed, replay);
    EXPECT_TRUE(replay.Failed());
    EXPECT_EQ(out.calls.back(), "finish");
    EXPECT_EQ(std::count(out.calls.begin(), out.calls.end(), "finish"), 1);
    EXPECT_EQ(static_cast<int>(out.logos.size()), c.logos);
  }
}

}  // namespace
