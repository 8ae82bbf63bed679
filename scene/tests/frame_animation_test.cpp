// Tests of the frame animation with a fixed time step and a seeded generator.
#include "frame_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "frame_test_support.h"
#include "scene_random.h"

namespace {

int Full(int, int, int) { return 255; }
int Checker(int k, int r, int c) { return (r + c + k) % 2 ? 200 : 0; }
int Diagonal(int, int r, int c) { return r == c ? 255 : 0; }

class FrameAnimationTest : public ::testing::Test {
 protected:
  void Start(const SpriteSet& s, FrameSetup setup = FrameSetup{}) {
    SceneSeed(12345);
    if (setup.width == 0) setup.width = 1280, setup.height = 1024;
    anim.Start(setup);
    PlaceStars(stars, s.StarCount());
    anim.ChooseFirstPicture(s.UsablePictures());
  }
  // Runs until the animation is in the picture phase (after one scatter phase).
  void RunToPicturePhase(const SpriteSet& s, float dt) {
    for (int i = 0; i < 10000 && anim.scattering; ++i) {
      out.NewFrame();
      ASSERT_TRUE(anim.Step(dt, s, stars, out));
    }
  }
  static StarTable stars;
  FrameAnimation anim;
  RecordingRenderer out;
};
StarTable FrameAnimationTest::stars;

TEST_F(FrameAnimationTest, FrameCallsComeInOrder) {
  SpriteSet s = MakeSprites(3, 8, Checker);
  Start(s);
  out.NewFrame();
  ASSERT_TRUE(anim.Step(0.01f, s, stars, out));
  std::vector<std::string> scatter = {"begin",  "camera", "sky",    "angles",  "fog",
                                      "angles", "clouds", "angles", "planets", "apply",
                                      "free{",  "}",      "logo",   "finish"};
  EXPECT_EQ(scatter, out.calls);
  RunToPicturePhase(s, 0.25f);
  std::vector<std::string> picture = {"begin",  "camera", "sky",     "angles", "fog",      "angles",
                                      "clouds", "angles", "planets", "apply",  "picture{", "}",
                                      "free{",  "}",      "logo",    "finish"};
  EXPECT_EQ(picture, out.calls);
  EXPECT_EQ(1280.0f - 270, out.logoX);
  EXPECT_EQ(1024.0f - 180, out.logoY);
}

TEST_F(FrameAnimationTest, PhasesCycleFiveAndThirtyFiveSeconds) {
  SpriteSet s = MakeSprites(25, 8, Checker);
  Start(s);
  const float dt = 0.0625f;  // exact in binary: the phase timer adds up without rounding
  std::vector<std::pair<bool, int>> runs;  // (scattering, frames)
  int lastPicture = anim.pictureIndex;
  int changes = 0;
  for (int frame = 0; frame < 2600; ++frame) {
    out.NewFrame();
    ASSERT_TRUE(anim.Step(dt, s, stars, out));
    bool picturePhase =
        std::find(out.calls.begin(), out.calls.end(), "picture{") != out.calls.end();
    EXPECT_EQ(!anim.scattering, picturePhase);
    if (runs.empty() || runs.back().first != anim.scattering) {
      runs.push_back({anim.scattering, 0});
    }
    ++runs.back().second;
    if (anim.pictureIndex != lastPicture) ++changes, lastPicture = anim.pictureIndex;
    EXPECT_GE(anim.pictureIndex, 0);
    EXPECT_LT(anim.pictureIndex, 24);
  }
  ASSERT_GE(runs.size(), 7u);
  // The phase timer must exceed its limit: each phase lasts one step longer than its seconds.
  EXPECT_TRUE(runs[0].first);
  EXPECT_EQ(80, runs[0].second);  // the first 5 s (frames 1..80)
  for (size_t i = 1; i + 1 < runs.size(); ++i) {
    if (runs[i].first) {
      EXPECT_EQ(81, runs[i].second) << i;  // 5 s scatter
    } else {
      EXPECT_EQ(561, runs[i].second) << i;  // 35 s picture
    }
  }
  EXPECT_GE(changes, 2);  // a new picture is drawn at each scatter start (24 to choose from)
}

TEST_F(FrameAnimationTest, BurstGivesTheLastPicturesStarsVelocitiesInRange) {
  SpriteSet s = MakeSprites(3, 64, Full);
  Start(s);
  // As at the start of a scatter phase: a new picture, 3000 stars formed the last one.
  anim.scattering = true;
  anim.phaseTimer = 0;
  anim.lastPictureIndex = 0;
  anim.pictureIndex = 1;
  anim.pictureStarCount = 3000;
  out.NewFrame();
  ASSERT_TRUE(anim.Step(0.0f, s, stars, out));  // dt 0: the free-star pass keeps velocities
  int moving = 0;
  for (int k = 0; k < stars.count; ++k) {
    const Star& st = stars.stars[k];
    if (st.vx == 0 && st.vy == 0 && st.vz == 0) continue;
    ++moving;
    for (float v : {st.vx, st.vy, st.vz}) EXPECT_EQ(v, std::floor(v));
    EXPECT_GE(st.vy, -50);
    EXPECT_LE(st.vy, 49);
    EXPECT_GE(st.vz, -50);
    EXPECT_LE(st.vz, 49);
    EXPECT_GE(st.vx, -50);
    EXPECT_LE(st.vx, 49);
    // -4..4 is tripled: 1, 2 and 4 (and their negatives) never occur.
    float a = std::fabs(st.vx);
    EXPECT_TRUE(a != 1 && a != 2 && a != 4) << st.vx;
  }
  EXPECT_LE(moving, 3000);
  EXPECT_GE(moving, 2990);  // a star with all three draws 0 stays still (rare)
  EXPECT_EQ(1, anim.lastPictureIndex);
  // The shuffle spread the burst stars over the whole table.
  int movingInTail = 0;
  for (int k = 3000; k < stars.count; ++k) movingInTail += stars.stars[k].vx != 0;
  EXPECT_GT(movingInTail, 400);  // about 2/3 of 1096 * 3000/4096 when shuffled; 0 if not
}

TEST_F(FrameAnimationTest, FirstFrameShufflesWithoutBurst) {
  SpriteSet s = MakeSprites(3, 32, Full);
  Start(s);
  std::vector<Star> before(stars.stars, stars.stars + stars.count);
  out.NewFrame();
  ASSERT_TRUE(anim.Step(0.0f, s, stars, out));
  std::vector<Star> after(stars.stars, stars.stars + stars.count);
  int moved = 0;
  for (size_t k = 0; k < before.size(); ++k) {
    moved += std::memcmp(&before[k], &after[k], sizeof(Star)) != 0;
    EXPECT_EQ(0.0f, after[k].vx);
  }
  EXPECT_GT(moved, stars.count / 2);
  auto less = [](const Star& a, const Star& b) { return std::memcmp(&a, &b, sizeof a) < 0; };
  std::sort(before.begin(), before.end(), less);
  std::sort(after.begin(), after.end(), less);
  EXPECT_EQ(0, std::memcmp(before.data(), after.data(), before.size() * sizeof(Star)));
}

TEST_F(FrameAnimationTest, PictureStarsNeverPassTheirPixel) {
  SpriteSet s = MakeSprites(2, 16, Diagonal);
  // 1000 s frames animate as the longest frame does; 0.3 s is longer than that too.
  for (float dt : {1000.0f, 0.3f, 0.05f}) {
    Start(s);
    anim.pictureIndex = 0;
    RunToPicturePhase(s, 0.5f);  // the frame that switched already moved the stars once
    anim.phaseTimer = -1e9f;     // keep the picture phase through the long run
    std::vector<Point> previous = out.picture;
    ASSERT_EQ(16u, previous.size());
    for (int frame = 0; frame < 1500; ++frame) {
      out.NewFrame();
      ASSERT_TRUE(anim.Step(dt, s, stars, out));
      ASSERT_EQ(16u, out.picture.size());
      for (int r = 0; r < 16; ++r) {
        // Pixel (r, r) is drawn at (r - 8, 8 - r, 0).
        const float tx = static_cast<float>(r - 8), ty = static_cast<float>(8 - r);
        const Point& p = out.picture[r];
        const Point& q = previous[r];
        // Never beyond the target, never further away than before.
        EXPECT_LE(std::fabs(p.x - tx), std::fabs(q.x - tx) + 1e-3f);
        EXPECT_LE(std::fabs(p.y - ty), std::fabs(q.y - ty) + 1e-3f);
        EXPECT_LE(std::fabs(p.z), std::fabs(q.z) + 1e-3f);
        EXPECT_TRUE((q.x <= tx && p.x <= tx) || (q.x >= tx && p.x >= tx));
        EXPECT_TRUE((q.z <= 0 && p.z <= 0) || (q.z >= 0 && p.z >= 0));
        EXPECT_LE(p.brightness, 240.0f / 255.0f);
      }
      previous = out.picture;
    }
    // In the end every star sits exactly on its pixel with the pixel's brightness.
    for (int r = 0; r < 16; ++r) {
      EXPECT_EQ(static_cast<float>(r - 8), out.picture[r].x) << dt;
      EXPECT_EQ(static_cast<float>(8 - r), out.picture[r].y) << dt;
      EXPECT_EQ(0.0f, out.picture[r].z) << dt;
      EXPECT_EQ(240.0f / 255.0f, out.picture[r].brightness) << dt;
    }
  }
}

TEST_F(FrameAnimationTest, ZeroTimeStepMovesNothing) {
  SpriteSet s = MakeSprites(3, 32, Checker);
  Start(s);
  RunToPicturePhase(s, 0.2f);
  for (int i = 0; i < 10; ++i) anim.Step(0.2f, s, stars, out);  // some stars in flight
  std::vector<Star> before(stars.stars, stars.stars + stars.count);
  FrameAnimation was = anim;
  for (int i = 0; i < 5; ++i) {
    out.NewFrame();
    ASSERT_TRUE(anim.Step(0.0f, s, stars, out));
  }
  for (int k = 0; k < stars.count; ++k) {
    const Star& a = before[k];
    const Star& b = stars.stars[k];
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.vx == b.vx && a.vy == b.vy &&
                a.vz == b.vz && a.brightness == b.brightness)
        << k;
  }
  EXPECT_EQ(0, std::memcmp(was.camera, anim.camera, sizeof anim.camera));
  EXPECT_EQ(0, std::memcmp(was.velocity, anim.velocity, sizeof anim.velocity));
  EXPECT_EQ(was.layerSpin, anim.layerSpin);
  EXPECT_EQ(was.phaseTimer, anim.phaseTimer);
  EXPECT_EQ(was.scattering, anim.scattering);
  EXPECT_EQ(512u, out.picture.size());  // still drawn
}

TEST_F(FrameAnimationTest, FreeStarsAreCappedAt8500) {
  SpriteSet full = MakeSprites(3, 128, Full);
  Start(full);
  out.NewFrame();
  ASSERT_TRUE(anim.Step(0.01f, full, stars, out));
  EXPECT_EQ(16384, stars.count);
  EXPECT_EQ(8500u, out.freeStars.size());  // scatter phase: all stars are free, 8500 drawn
  RunToPicturePhase(full, 0.5f);
  EXPECT_EQ(16384u, out.picture.size());  // a picture may use the whole table
  EXPECT_EQ(0u, out.freeStars.size());

  SpriteSet small = MakeSprites(3, 64, Checker);
  Start(small);
  out.NewFrame();
  ASSERT_TRUE(anim.Step(0.01f, small, stars, out));
  EXPECT_EQ(4096u, out.freeStars.size());  // E = 64: every star is drawn
  RunToPicturePhase(small, 0.5f);
  EXPECT_EQ(2048u, out.picture.size());
  EXPECT_EQ(2048u, out.freeStars.size());
}

TEST_F(FrameAnimationTest, CameraKeepsItsDistanceAndHeight) {
  SpriteSet s = MakeSprites(3, 8, Checker);
  for (float minDistance : {50.0f, 90.0f, 140.0f}) {
    FrameSetup setup;
    setup.minCameraDistance = minDistance;
    Start(s, setup);
    EXPECT_EQ(50.0f, anim.camera[2]);  // the same start for every quality level
    bool aboveMin = false;
    int frames = 0, yInside = 0, zBelow = 0;
    float minZ = 1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 40000; ++i) {  // 2000 s at 20 frames per second
      out.NewFrame();
      ASSERT_TRUE(anim.Step(0.05f, s, stars, out));
      EXPECT_EQ(anim.camera[0], out.cameraX);
      EXPECT_EQ(anim.camera[2], out.cameraZ);
      if (anim.camera[2] > minDistance) aboveMin = true;
      if (!aboveMin) continue;
      ++frames;
      minZ = std::min(minZ, anim.camera[2]);
      minY = std::min(minY, anim.camera[1]);
      maxY = std::max(maxY, anim.camera[1]);
      yInside += anim.camera[1] >= -50 && anim.camera[1] <= 0;
      zBelow += anim.camera[2] < minDistance;
      EXPECT_LE(std::fabs(anim.camera[0]), 205.0f);
      EXPECT_LE(anim.camera[2], 205.0f);
      for (float v : anim.velocity) EXPECT_LE(std::fabs(v), 2.06f);
    }
    ASSERT_TRUE(aboveMin) << minDistance;
    // Below the minimum only while it brakes at 1/s^2 (and redraws targets until one lies
    // behind it): a few units, a small share of the time.
    EXPECT_GE(minZ, minDistance - 10) << minDistance;
    EXPECT_LT(zBelow, frames / 8) << minDistance;
    EXPECT_GE(minY, -60.0f);
    EXPECT_LE(maxY, 10.0f);
    EXPECT_GT(yInside, frames * 8 / 10);
  }
}

TEST_F(FrameAnimationTest, LayerHeadingsAndSpin) {
  SpriteSet s = MakeSprites(3, 8, Checker);
  FrameSetup setup;
  setup.fog = setup.clouds = setup.planets = false;
  Start(s, setup);
  float spin = anim.layerSpin;
  EXPECT_GE(spin, 0.0f);
  EXPECT_LT(spin, 300.0f);
  out.NewFrame();
  ASSERT_TRUE(anim.Step(0.0625f, s, stars, out));
  // Only the sky box is drawn; all three headings are still set.
  std::vector<std::string> calls = {"begin", "camera", "sky", "angles", "angles", "angles",
                                    "apply", "free{",  "}",   "logo",   "finish"};
  EXPECT_EQ(calls, out.calls);
  ASSERT_EQ(3u, out.layerAngles.size());
  EXPECT_FLOAT_EQ(20.0f + spin, out.layerAngles[0].heading);
  EXPECT_FLOAT_EQ(20.0f - 1.5f * spin, out.layerAngles[1].heading);
  EXPECT_FLOAT_EQ(20.0f + 2 * spin, out.layerAngles[2].heading);
  for (const CameraAngles& a : out.layerAngles) {
    EXPECT_EQ(10.0f, a.pitch);
    EXPECT_EQ(0.0f, a.roll);
  }
  EXPECT_FLOAT_EQ(spin - 0.0125f, anim.layerSpin);
  for (int i = 0; i < 100; ++i) anim.Step(0.0625f, s, stars, out);
  EXPECT_NEAR(spin - 0.0125f * 101, anim.layerSpin, 0.01f);  // never wrapped
}

TEST_F(FrameAnimationTest, SamePictureAgainMeansNoBurstAndNoShuffle) {
  SpriteSet s = MakeSprites(2, 16, Checker);  // one usable picture: always index 0
  Start(s);
  RunToPicturePhase(s, 0.5f);
  ASSERT_EQ(128, anim.pictureStarCount);
  // Run to the last frame of the picture phase.
  while (anim.phaseTimer + 0.0625f <= 20) anim.Step(0.0625f, s, stars, out);
  std::vector<Star> before(stars.stars, stars.stars + stars.count);
  out.NewFrame();
  ASSERT_TRUE(anim.Step(0.0625f, s, stars, out));
  ASSERT_TRUE(anim.scattering);
  EXPECT_EQ(0, anim.pictureIndex);
  EXPECT_EQ(0, anim.pictureStarCount);
  // The picture stars float on with their flying speed as vx; no star changed its place.
  for (int k = 0; k < 128; ++k) {
    EXPECT_EQ(0.0f, stars.stars[k].vy);
    EXPECT_EQ(0.0f, stars.stars[k].vz);
    EXPECT_GT(before[k].vx, 5.0f);
    EXPECT_FLOAT_EQ(before[k].vx - 0.3125f, stars.stars[k].vx);
    EXPECT_FLOAT_EQ(before[k].x + before[k].vx * 0.0625f, stars.stars[k].x);
  }
  for (int k = 128; k < stars.count; ++k) EXPECT_EQ(before[k].y, stars.stars[k].y);
}

TEST_F(FrameAnimationTest, AFailingDrawEndsTheFrame) {
  SpriteSet s = MakeSprites(3, 16, Checker);
  Start(s);
  RunToPicturePhase(s, 0.5f);
  int count = anim.pictureStarCount;
  struct Case {
    int failStar;
    bool failLogo;
  } cases[] = {{5, false}, {128 + 3, false}, {-1, true}};
  for (const Case& c : cases) {
    out.NewFrame();
    out.starCalls = 0;
    out.failStar = c.failStar;
    out.failLogo = c.failLogo;
    EXPECT_FALSE(anim.Step(0.1f, s, stars, out));
    EXPECT_EQ("finish", out.calls.back());
    EXPECT_EQ(count, anim.pictureStarCount);
    out.failStar = -1;
    out.failLogo = false;
    out.NewFrame();
    EXPECT_TRUE(anim.Step(0.1f, s, stars, out));  // the next frame runs normally
  }
}

}  // namespace
