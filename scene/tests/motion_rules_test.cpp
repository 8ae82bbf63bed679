// Single frames of the motion rules, one table per kind of mover: a star of the picture, a free
// star, the camera. Each row is a state, a frame time and the state the rules give after one
// frame, worked out by hand. The picture is asymmetric (and its edge odd) so that a transposed,
// mirrored or shifted picture lands its stars elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "frame_animation.h"
#include "frame_test_support.h"
#include "scene_random.h"

namespace {

constexpr int kEdge = 5;  // drawn at (x - 2, 2 - y): E / 2 is an integer division
constexpr float kTolerance = 1e-5f;

// Float arithmetic of the rules against the decimal figures of a row: a few units in the last
// place of values up to a few hundred.
float Slack(float want) { return 1e-6f + 2e-6f * std::fabs(want); }

// Picture 1 has four stars; in table order (row by row) they fly to these pixels. Picture 0 is
// different, so reading the wrong picture shows too; pixel value 15 (a dim 0x0F) is no star.
struct Pixel {
  int row, column, value;
};
const Pixel kPicture1[] = {{0, 3, 0x40}, {1, 0, 0x90}, {3, 4, 0xFF}, {4, 1, 0x1F}};
const float kBrightness1[] = {64 / 255.0f, 144 / 255.0f, 240 / 255.0f, 16 / 255.0f};

int AsymmetricPictures(int k, int r, int c) {
  if (k == 0) return r == 2 && c == 2 ? 0x80 : 0;
  if (k == 1) {
    for (const Pixel& p : kPicture1)
      if (p.row == r && p.column == c) return p.value;
    return r == 2 && c == 3 ? 0x0F : 0;
  }
  return (r + c) % 2 ? 0x70 : 0;
}

struct StarState {
  float x, y, z, vx, vy, vz, brightness, alpha;
};

Star ToStar(const StarState& s) { return {s.x, s.y, s.z, s.vx, s.vy, s.vz, s.brightness, s.alpha}; }

void ExpectStar(const StarState& want, const Star& got, const char* name) {
  EXPECT_NEAR(want.x, got.x, kTolerance) << name;
  EXPECT_NEAR(want.y, got.y, kTolerance) << name;
  EXPECT_NEAR(want.z, got.z, kTolerance) << name;
  EXPECT_NEAR(want.vx, got.vx, kTolerance) << name;
  EXPECT_NEAR(want.vy, got.vy, kTolerance) << name;
  EXPECT_NEAR(want.vz, got.vz, kTolerance) << name;
  EXPECT_NEAR(want.brightness, got.brightness, kTolerance) << name;
  EXPECT_NEAR(want.alpha, got.alpha, kTolerance) << name;
}

// The star is drawn where its picture-unit position says, grey, with its alpha.
void ExpectDrawn(const Star& s, const Point& p, const char* name) {
  EXPECT_NEAR(s.x - 2, p.x, kTolerance) << name;
  EXPECT_NEAR(2 - s.y, p.y, kTolerance) << name;
  EXPECT_NEAR(s.z, p.z, kTolerance) << name;
  EXPECT_NEAR(s.brightness, p.brightness, kTolerance) << name;
  EXPECT_NEAR(s.alpha, p.alpha, kTolerance) << name;
}

class MotionRules : public ::testing::Test {
 protected:
  MotionRules() : sprites(MakeSprites(3, kEdge, AsymmetricPictures)) {}

  // A running scene in the phase asked for, showing picture 1 already (no burst, no shuffle
  // this frame), every star still and dark, the camera far from its targets.
  void Prepare(bool picturePhase) {
    SceneSeed(99);
    FrameSetup setup;
    setup.width = 800, setup.height = 600;
    setup.minCameraDistance = 90;
    anim.Start(setup);
    PlaceStars(stars, sprites.StarCount());
    anim.scattering = !picturePhase;
    anim.phaseTimer = 1;  // far from either phase end
    anim.pictureIndex = anim.lastPictureIndex = 1;
    anim.pictureStarCount = picturePhase ? 4 : 0;
    SetCamera({{100, 0, 0}, {-40, -10, 0}, {150, 120, 0}});
    out.NewFrame();
  }
  struct Axis {
    float target, position, velocity;
  };
  void SetCamera(const Axis (&axes)[3]) {
    for (int a = 0; a < 3; ++a) {
      anim.target[a] = axes[a].target;
      anim.camera[a] = axes[a].position;
      anim.velocity[a] = axes[a].velocity;
    }
  }

  SpriteSet sprites;
  FrameAnimation anim;
  RecordingRenderer out;
  static StarTable stars;
};
StarTable MotionRules::stars;

TEST_F(MotionRules, PictureStarStep) {
  struct Case {
    const char* name;
    int star;  // the star's place in the picture, and so its pixel
    float dt;
    StarState before, after;  // vy, vz stay as they are
  } cases[] = {
      // Speed grows by 10/s and the step uses the new speed; every coordinate moves by it.
      {"from rest",
       0,
       0.1f,
       {10, -4, 7, 0, 3, -3, 0, 0.9f},
       {9.9f, -3.9f, 6.9f, 1, 3, -3, 0.005f, 0.905f}},
      // At 40 the speed stays; alpha 1 stays; brightness falls towards the pixel's.
      {"top speed", 1, 0.1f, {-20, 30, -10, 40, 0, 0, 0.9f, 1}, {-16, 26, -6, 40, 0, 0, 0.895f, 1}},
      // The cap is tested before the speed grows; arriving stops on the pixel, a coordinate
      // already there stays; alpha above 1 falls to 1; brightness stops at the pixel's.
      {"arrives",
       2,
       0.1f,
       {4.5f, 3, -2, 39.5f, 0, 0, 0.94f, 1.02f},
       {4, 3, 0, 40.5f, 0, 0, 240 / 255.0f, 1}},
      // A burst star (negative speed) first flies away from its pixel.
      {"flies away",
       3,
       0.1f,
       {5, 0, 3, -20, 7, 1, 0.1f, 0.5f},
       {6.9f, -1.9f, 4.9f, -19, 7, 1, 0.095f, 0.505f}},
      // A shorter frame: everything scales with it; reaching the pixel's brightness exactly;
      // alpha below 1 grows and may pass 1 (it is set back to 1 in the next frame).
      {"short frame",
       0,
       0.05f,
       {3.01f, 0, -0.02f, 0, 0, 0, 0.25f, 0.999f},
       {3, 0, 0, 0.5f, 0, 0, 64 / 255.0f, 1.0015f}},
      // Nothing moves in a frame of no time, but the star is still drawn.
      {"no time",
       1,
       0,
       {-20, 30, -10, 12, 0, 0, 0.3f, 0.95f},
       {-20, 30, -10, 12, 0, 0, 0.3f, 0.95f}},
  };
  for (const Case& c : cases) {
    Prepare(true);
    stars.stars[c.star] = ToStar(c.before);
    ASSERT_TRUE(anim.Step(c.dt, sprites, stars, out)) << c.name;
    ExpectStar(c.after, stars.stars[c.star], c.name);
    ASSERT_EQ(4u, out.picture.size()) << c.name;
    ExpectDrawn(stars.stars[c.star], out.picture[c.star], c.name);
    EXPECT_EQ(4, anim.pictureStarCount) << c.name;
  }
}

TEST_F(MotionRules, PictureStarsFormTheUprightPicture) {
  Prepare(true);
  // Each star a hair beside its pixel, fast: one frame puts it on the pixel.
  for (int n = 0; n < 4; ++n) {
    stars.stars[n] = {kPicture1[n].column + 0.3f,
                      kPicture1[n].row - 0.3f,
                      0.3f,
                      30,
                      0,
                      0,
                      kBrightness1[n] - 0.001f,
                      1};
  }
  ASSERT_TRUE(anim.Step(0.1f, sprites, stars, out));
  // Row 0 is the top, x grows to the right: picture pixel (row, column) is drawn at
  // (column - 2, 2 - row) with the pixel's brightness.
  const float want[4][3] = {
      {1, 2, 64 / 255.0f}, {-2, 1, 144 / 255.0f}, {2, -1, 240 / 255.0f}, {-1, -2, 16 / 255.0f}};
  ASSERT_EQ(4u, out.picture.size());
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(want[n][0], out.picture[n].x) << n;
    EXPECT_EQ(want[n][1], out.picture[n].y) << n;
    EXPECT_EQ(0.0f, out.picture[n].z) << n;
    EXPECT_EQ(want[n][2], out.picture[n].brightness) << n;
  }
  // The other stars float free, starting right after the picture's.
  EXPECT_EQ(static_cast<size_t>(kEdge * kEdge - 4), out.freeStars.size());
  EXPECT_NEAR(stars.stars[4].x - 2, out.freeStars[0].x, kTolerance);
}

TEST_F(MotionRules, FreeStarStep) {
  struct Case {
    const char* name;
    float dt;
    StarState before, after;
  } cases[] = {
      // Moves by its velocity, which then brakes by 5/s towards 0; a still axis stays;
      // alpha falls by 0.05/s above 0.9, brightness by 0.05/s above 0.75.
      {"drifting", 0.1f, {1, 2, 3, 10, -10, 0, 0.9f, 1}, {2, 1, 3, 9.5f, -9.5f, 0, 0.895f, 0.995f}},
      // Below 0.5 a velocity stops (after its move); alpha below 0.9 jumps to 0.9;
      // brightness below 0.75 rises by 0.05/s.
      {"stopping",
       0.1f,
       {0, 0, 0, 1.05f, -0.95f, 0.6f, 0.5f, 0.5f},
       {0.105f, -0.095f, 0.06f, 0.55f, 0, 0, 0.505f, 0.9f}},
      // A shorter frame; brightness falls to 0.75 and no lower.
      {"short frame",
       0.05f,
       {-7, 8, 9, 3, -3, -40, 0.751f, 0.95f},
       {-6.85f, 7.85f, 7, 2.75f, -2.75f, -39.75f, 0.75f, 0.9475f}},
      // Rising, brightness may pass 0.75 (it falls back in the next frames); alpha 0.9 stays.
      {"rising", 0.1f, {5, 5, 5, 0, 0, 0, 0.749f, 0.9f}, {5, 5, 5, 0, 0, 0, 0.754f, 0.9f}},
      {"dark", 0.1f, {5, 5, 5, 0, 0, 0, 0, 0.9f}, {5, 5, 5, 0, 0, 0, 0.005f, 0.9f}},
      // Settled: brightness 0.75 and alpha 0.9 stay.
      {"settled", 0.1f, {5, 5, 5, 0, 0, 0, 0.75f, 0.9f}, {5, 5, 5, 0, 0, 0, 0.75f, 0.9f}},
      // No time: nothing moves, but a velocity below 0.5 is still stopped.
      {"no time", 0, {1, 2, 3, 10, -10, 0.3f, 0.2f, 1}, {1, 2, 3, 10, -10, 0, 0.2f, 1}},
  };
  for (const Case& c : cases) {
    Prepare(false);
    stars.stars[0] = ToStar(c.before);
    ASSERT_TRUE(anim.Step(c.dt, sprites, stars, out)) << c.name;
    ExpectStar(c.after, stars.stars[0], c.name);
    EXPECT_TRUE(out.picture.empty()) << c.name;
    ASSERT_EQ(static_cast<size_t>(kEdge * kEdge), out.freeStars.size()) << c.name;
    ExpectDrawn(stars.stars[0], out.freeStars[0], c.name);
  }
}

TEST_F(MotionRules, CameraStep) {
  // What a row expects of an axis's target: kept, or drawn anew from the generator as
  // rand x 400 / 32768 - 200, or (y moving up) rand x -200 / 32768.
  enum Target { kKept, kSpan400, kUp200 };
  struct AxisCase {
    float target, position, velocity;
    float velocityAfter, positionAfter;
    Target targetAfter;
  };
  struct Case {
    const char* name;
    float dt, minDistance;
    AxisCase axis[3];  // x, y, z
  } cases[] = {
      // Accelerating at 1/s^2 towards the target, the position moved by the new velocity.
      {"accelerate",
       0.1f,
       90,
       {{100, 0, 0, 0.1f, 0.01f, kKept},
        {-40, -10, 0, -0.1f, -10.01f, kKept},
        {150, 100, 1, 1.1f, 100.11f, kKept}}},
      {"short frame",
       0.05f,
       90,
       {{100, 0, 0, 0.05f, 0.0025f, kKept},
        {-40, -10, 1, 0.95f, -9.9525f, kKept},
        {-100, 150, 0, -0.05f, 149.9975f, kKept}}},
      // The cap of 2 is tested before the change: 1.95 becomes 2.05, 2 and -2 stay.
      {"cap",
       0.1f,
       90,
       {{100, 0, 1.95f, 2.05f, 0.205f, kKept},
        {-40, -10, -2, -2, -10.2f, kKept},
        {-100, 150, -1.95f, -2.05f, 149.795f, kKept}}},
      {"above cap",
       0.1f,
       90,
       {{-100, 0, -2.05f, -2.05f, -0.205f, kKept},
        {-5, -30, 2, 2, -29.8f, kKept},
        {180, 100, 2.05f, 2.05f, 100.205f, kKept}}},
      // A target counts as reached by the integer parts of position and target.
      {"reached",
       0.1f,
       90,
       {{10.9f, 10.2f, 1, 1.1f, 10.31f, kSpan400},
        {-40, -10, 0, -0.1f, -10.01f, kKept},
        {120.3f, 120.9f, -1, -1.1f, 120.79f, kSpan400}}},
      {"not reached",
       0.1f,
       90,
       {{11.1f, 10.9f, 0.5f, 0.6f, 10.96f, kKept},
        {-40, -10, 0, -0.1f, -10.01f, kKept},
        {-100, 91.5f, -1, -1.1f, 91.39f, kKept}}},
      // Moving up, y turns at -1 with a target of -199..0; moving down, at -50 with any.
      // Moving down, z turns at the minimum distance.
      {"y top, z minimum",
       0.1f,
       90,
       {{100, 0, 0, 0.1f, 0.01f, kKept},
        {50, -0.5f, 0, 0.1f, -0.49f, kUp200},
        {-100, 90.5f, -1, -1.1f, 90.39f, kSpan400}}},
      {"y at -1",
       0.1f,
       140,
       {{-30.5f, -30.2f, -1, -1.1f, -30.31f, kSpan400},
        {50, -1.5f, 1, 1.1f, -1.39f, kUp200},
        {-100, 140.9f, -1, -1.1f, 140.79f, kSpan400}}},
      {"y below -1",
       0.1f,
       50,
       {{100, 0, 0, 0.1f, 0.01f, kKept},
        {50, -2.5f, 1, 1.1f, -2.39f, kKept},
        {-100, 51.5f, -1, -1.1f, 51.39f, kKept}}},
      {"y bottom",
       0.1f,
       50,
       {{100, 0, 0, 0.1f, 0.01f, kKept},
        {-100, -50.5f, -1, -1.1f, -50.61f, kSpan400},
        {-100, 50.5f, -1, -1.1f, 50.39f, kSpan400}}},
      {"y above bottom",
       0.1f,
       50,
       {{100, 0, 0, 0.1f, 0.01f, kKept},
        {-100, -49.5f, -1, -1.1f, -49.61f, kKept},
        {100, 30, 0, 0.1f, 30.01f, kKept}}},
  };
  for (const Case& c : cases) {
    Prepare(false);
    anim.setup.minCameraDistance = c.minDistance;
    SetCamera({{c.axis[0].target, c.axis[0].position, c.axis[0].velocity},
               {c.axis[1].target, c.axis[1].position, c.axis[1].velocity},
               {c.axis[2].target, c.axis[2].position, c.axis[2].velocity}});
    // The camera's targets are the frame's only draws (no phase change, no new picture).
    SceneSeed(4242);
    std::vector<int> draws;
    for (int i = 0; i < 3; ++i) draws.push_back(SceneRand());
    SceneSeed(4242);
    ASSERT_TRUE(anim.Step(c.dt, sprites, stars, out)) << c.name;
    size_t next = 0;
    for (int a = 0; a < 3; ++a) {
      const AxisCase& want = c.axis[a];
      EXPECT_NEAR(want.velocityAfter, anim.velocity[a], Slack(want.velocityAfter))
          << c.name << " axis " << a;
      EXPECT_NEAR(want.positionAfter, anim.camera[a], Slack(want.positionAfter))
          << c.name << " axis " << a;
      float target = want.target;
      if (want.targetAfter == kSpan400)
        target = static_cast<float>(draws[next++] * 400 / 32768 - 200);
      if (want.targetAfter == kUp200) target = static_cast<float>(draws[next++] * -200 / 32768);
      EXPECT_EQ(target, anim.target[a]) << c.name << " axis " << a;
    }
    EXPECT_EQ(anim.camera[0], out.cameraX) << c.name;
    EXPECT_EQ(anim.camera[1], out.cameraY) << c.name;
    EXPECT_EQ(anim.camera[2], out.cameraZ) << c.name;
  }
}

// The burst at the start of a scatter phase, from the generator's draws: vx, vy, vz each
// rand x 100 / 32768 - 50, then a vx strictly between -5 and 5 tripled. The table is cut to
// the four stars of the last picture, so the shuffle after the burst only reorders them.
TEST_F(MotionRules, BurstVelocities) {
  // Seeds whose draws give: a vx to triple, a vx of exactly +-5 (kept), none of either.
  struct Case {
    const char* name;
    bool (*wanted)(int vx);
  } cases[] = {
      {"small vx", [](int vx) { return vx > -5 && vx < 5 && vx != 0; }},
      {"vx at 5", [](int vx) { return vx == 5 || vx == -5; }},
  };
  for (const Case& c : cases) {
    unsigned seed = 1;
    for (; seed < 1000000; ++seed) {
      SceneSeed(seed);
      bool found = false;
      for (int k = 0; k < 4; ++k) {
        found |= c.wanted(SceneRand() * 100 / 32768 - 50);
        SceneRand(), SceneRand();
      }
      if (found) break;
    }
    Prepare(false);
    anim.pictureIndex = 0;  // a new picture: this frame bursts the four stars of picture 1
    anim.pictureStarCount = 4;
    stars.count = 4;
    std::vector<float> want;
    SceneSeed(seed);
    for (int k = 0; k < 4; ++k) {
      float vx = static_cast<float>(SceneRand() * 100 / 32768 - 50);
      float vy = static_cast<float>(SceneRand() * 100 / 32768 - 50);
      float vz = static_cast<float>(SceneRand() * 100 / 32768 - 50);
      if (vx > -5 && vx < 5) vx *= 3;
      want.insert(want.end(), {vx, vy, vz});
    }
    SceneSeed(seed);
    ASSERT_TRUE(anim.Step(0, sprites, stars, out)) << c.name;  // no time: velocities kept
    EXPECT_EQ(0, anim.lastPictureIndex) << c.name;
    std::vector<bool> used(4, false);
    for (int k = 0; k < 4; ++k) {
      const Star& s = stars.stars[k];
      bool found = false;
      for (int m = 0; m < 4 && !found; ++m) {
        if (!used[m] && s.vx == want[3 * m] && s.vy == want[3 * m + 1] && s.vz == want[3 * m + 2])
          used[m] = found = true;
      }
      EXPECT_TRUE(found) << c.name << " star " << k << ": " << s.vx << " " << s.vy << " " << s.vz;
    }
  }
}

// The start values, from the generator's draws in their order: the camera's target z, then the
// layer spin, each rand x 300 / 32768; then per star x, z, y, each rand x 1000 / 32768 - 500
// with -200 < v < 200 spread five times; the first picture rand x 25 / 32768.
TEST_F(MotionRules, StartValues) {
  auto shell = [](int draw) {
    int v = draw * 1000 / 32768 - 500;
    return static_cast<float>(v > -200 && v < 200 ? v * 5 : v);
  };
  for (unsigned seed : {1u, 31337u, 4000000000u}) {
    SceneSeed(seed);
    std::vector<int> draws;
    for (int i = 0; i < 2 + 3 * kEdge * kEdge + 1; ++i) draws.push_back(SceneRand());
    SceneSeed(seed);
    FrameSetup setup;
    setup.minCameraDistance = 140;
    anim.Start(setup);
    PlaceStars(stars, sprites.StarCount());
    anim.ChooseFirstPicture(25);
    EXPECT_EQ(static_cast<float>(draws[0] * 300 / 32768), anim.target[2]) << seed;
    EXPECT_EQ(static_cast<float>(draws[1] * 300 / 32768), anim.layerSpin) << seed;
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(a == 2 ? 50.0f : 0.0f, anim.camera[a]) << seed;
      EXPECT_EQ(0.0f, anim.velocity[a]) << seed;
    }
    EXPECT_EQ(0.0f, anim.target[0]);
    EXPECT_EQ(0.0f, anim.target[1]);
    EXPECT_TRUE(anim.scattering);
    EXPECT_EQ(0.0f, anim.phaseTimer);
    EXPECT_EQ(-1, anim.lastPictureIndex);
    for (int k = 0; k < kEdge * kEdge; ++k) {
      const Star& st = stars.stars[k];
      EXPECT_EQ(shell(draws[2 + 3 * k]), st.x) << k;
      EXPECT_EQ(shell(draws[3 + 3 * k]), st.z) << k;
      EXPECT_EQ(shell(draws[4 + 3 * k]), st.y) << k;
    }
    EXPECT_EQ(draws.back() * 25 / 32768, anim.pictureIndex) << seed;
  }
}

// At the end of a picture phase the next picture is rand x M / 32768 of the M usable ones (the
// frame's only draw here); on a new picture the table is shuffled by E x E swaps of two stars
// drawn as rand x count / 32768 each (here with no burst: no picture was shown before).
TEST_F(MotionRules, NextPictureAndShuffle) {
  for (unsigned seed : {5u, 77u, 123456u, 99999u}) {
    Prepare(true);
    anim.phaseTimer = 19.95f;
    SceneSeed(seed);
    const int draw = SceneRand();
    SceneSeed(seed);
    ASSERT_TRUE(anim.Step(0.1f, sprites, stars, out));
    ASSERT_TRUE(anim.scattering);
    EXPECT_EQ(draw * 2 / 32768, anim.pictureIndex) << seed;  // 3 pictures: 2 usable

    Prepare(false);
    anim.lastPictureIndex = -1;  // the first frame: shuffled, nothing burst
    anim.pictureStarCount = 0;
    std::vector<Star> want(stars.stars, stars.stars + stars.count);
    SceneSeed(seed);
    for (int k = 0; k < stars.count; ++k) {
      const int i = SceneRand() * stars.count / 32768;
      const int j = SceneRand() * stars.count / 32768;
      std::swap(want[i], want[j]);
    }
    const int after = SceneRand();
    SceneSeed(seed);
    ASSERT_TRUE(anim.Step(0, sprites, stars, out));  // no time: the stars keep their places
    for (int k = 0; k < stars.count; ++k) {
      EXPECT_EQ(want[k].x, stars.stars[k].x) << seed << " star " << k;
      EXPECT_EQ(want[k].y, stars.stars[k].y) << seed << " star " << k;
      EXPECT_EQ(want[k].z, stars.stars[k].z) << seed << " star " << k;
    }
    EXPECT_EQ(after, SceneRand()) << seed;  // and no draw more or less
  }
}

}  // namespace
