// The time a frame animates by: a long pause (a machine that slept, a stalled timer) or a time
// running backwards (a timer that wrapped) must leave the scene as one ordinary frame would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "frame_animation.h"
#include "frame_test_support.h"
#include "scene_random.h"

namespace {

constexpr float kFarPlane = 30000;  // the projection's far distance
constexpr float kFrame = 1 / 60.0f;

int Ring(int k, int r, int c) {
  const int d = (r - 32) * (r - 32) + (c - 32) * (c - 32);
  return d > 100 + 50 * k && d < 400 + 50 * k ? 0xC0 : 0;
}

class FrameTime : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sprites = MakeSprites(4, 64, Ring);
    // A normal run to two moments: just after the first burst (stars flying apart fast) and
    // in the middle of a picture phase (stars flying to their pixels).
    SceneSeed(2024);
    FrameSetup setup;
    setup.width = 1280, setup.height = 1024;
    setup.minCameraDistance = 50;
    FrameAnimation anim;
    anim.Start(setup);
    PlaceStars(stars, sprites.StarCount());
    anim.ChooseFirstPicture(sprites.UsablePictures());
    RecordingRenderer out;
    float t = 0;
    const float run = 1 / 30.0f;
    for (; t < 41; t += run) anim.Step(run, sprites, stars, out);
    Remember(anim, afterBurst);
    for (; t < 60; t += run) anim.Step(run, sprites, stars, out);
    Remember(anim, inPicture);
  }
  struct Moment {
    FrameAnimation anim;
    StarTable stars;
    unsigned seed;  // the generator is seeded anew from here for each case
  };
  static void Remember(const FrameAnimation& a, Moment& m) {
    m.anim = a;
    std::memcpy(&m.stars, &stars, sizeof stars);
    m.seed = static_cast<unsigned>(SceneRand());
  }
  // Puts the scene back to the moment.
  void Resume(const Moment& m) {
    anim = m.anim;
    std::memcpy(&stars, &m.stars, sizeof stars);
    SceneSeed(m.seed);
  }
  // The state a frame leaves: camera, phase, every star.
  struct State {
    FrameAnimation anim;
    StarTable stars;
  };
  static void Keep(const FrameAnimation& a, State& into) {
    into.anim = a;
    std::memcpy(&into.stars, &stars, sizeof stars);
  }

  static SpriteSet sprites;
  static StarTable stars;
  static Moment afterBurst, inPicture;
  static State ordinary;
  FrameAnimation anim;
  RecordingRenderer out;
};
SpriteSet FrameTime::sprites;
StarTable FrameTime::stars;
FrameTime::Moment FrameTime::afterBurst, FrameTime::inPicture;
FrameTime::State FrameTime::ordinary;

bool SameState(const FrameAnimation& a, const StarTable& sa, const FrameAnimation& b,
               const StarTable& sb) {
  return std::memcmp(a.camera, b.camera, sizeof a.camera) == 0 &&
         std::memcmp(a.velocity, b.velocity, sizeof a.velocity) == 0 &&
         std::memcmp(a.target, b.target, sizeof a.target) == 0 && a.layerSpin == b.layerSpin &&
         a.phaseTimer == b.phaseTimer && a.scattering == b.scattering &&
         a.pictureIndex == b.pictureIndex && sa.count == sb.count &&
         std::memcmp(sa.stars, sb.stars, sizeof(Star) * sa.count) == 0;
}

TEST_F(FrameTime, APauseAnimatesAsTheLongestFrameAndBackwardsTimeAsNone) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float frameTime;
    float asIf;  // the frame time it animates by
  } cases[] = {{0.1001f, 0.1f}, {1, 0.1f},   {3600, 0.1f}, {inf, 0.1f},
               {-2e6f, 0},      {-0.01f, 0}, {-inf, 0},    {std::nanf(""), 0}};
  for (const Moment* m : {&afterBurst, &inPicture}) {
    for (const Case& c : cases) {
      Resume(*m);
      ASSERT_TRUE(anim.Step(c.asIf, sprites, stars, out));
      Keep(anim, ordinary);
      Resume(*m);
      ASSERT_TRUE(anim.Step(c.frameTime, sprites, stars, out));
      EXPECT_TRUE(SameState(ordinary.anim, ordinary.stars, anim, stars)) << c.frameTime;
    }
  }
}

// After a normal run, one frame of a pause, then a second of ordinary frames: the camera stays
// where it usually goes, every star is drawn inside the far plane, colours stay in 0..1.
TEST_F(FrameTime, TheSceneGoesOnAfterAPause) {
  const float pauses[] = {1, 10, 60, 600, 3600, -2e6f};
  for (const Moment* m : {&afterBurst, &inPicture}) {
    for (float pause : pauses) {
      Resume(*m);
      const float before[3] = {anim.camera[0], anim.camera[1], anim.camera[2]};
      out.NewFrame();
      ASSERT_TRUE(anim.Step(pause, sprites, stars, out));
      for (int a = 0; a < 3; ++a) {
        // One frame's worth of flight at most: 2.1 units/s for 0.1 s.
        EXPECT_LE(std::fabs(anim.camera[a] - before[a]), 0.21f) << pause << " axis " << a;
      }
      const float spinBefore = anim.layerSpin;
      for (int frame = 0; frame < 60; ++frame) {
        out.NewFrame();
        ASSERT_TRUE(anim.Step(kFrame, sprites, stars, out));
        const float cx = anim.camera[0], cy = anim.camera[1], cz = anim.camera[2];
        ASSERT_LE(std::fabs(cx), 205.0f) << pause;
        ASSERT_GE(cy, -60.0f) << pause;
        ASSERT_LE(cy, 10.0f) << pause;
        ASSERT_GE(cz, 40.0f) << pause;
        ASSERT_LE(cz, 205.0f) << pause;
        for (float v : anim.velocity) ASSERT_LE(std::fabs(v), 2.1f) << pause;
        ASSERT_EQ(4096u, out.picture.size() + out.freeStars.size());
        for (const auto* batch : {&out.picture, &out.freeStars}) {
          for (const Point& p : *batch) {
            const float dx = p.x - cx, dy = p.y - cy, dz = p.z - cz;
            ASSERT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), kFarPlane) << pause;
            ASSERT_GE(p.brightness, 0.0f) << pause;
            ASSERT_LE(p.brightness, 1.0f) << pause;
            ASSERT_GE(p.alpha, 0.0f) << pause;
            ASSERT_LE(p.alpha, 1.001f) << pause;  // a picture star's passes 1 by a step
          }
        }
      }
      // Not frozen: in that second the camera flew on and the layers turned by 0.2 degrees.
      float flown = 0;
      for (int a = 0; a < 3; ++a) flown += std::fabs(anim.camera[a] - before[a]);
      EXPECT_GT(flown, 0.1f) << pause;
      EXPECT_NEAR(spinBefore - 0.2f, anim.layerSpin, 0.01f) << pause;
    }
  }
}

}  // namespace
