// mod_player_test.cpp — the MOD player rendered straight to memory: pitch of notes, what each
// effect does to pitch, level and timing, song order (jump, break, loop, prescan length), volume
// ramping, module tags, and damaged modules. Portable (native sanitizer build and Wine).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "mod_builder.h"
#include "mod_player.h"
#include "signal_analysis.h"

namespace {

using svtest::ModBuilder;
using svtest::ModCell;

constexpr int kRate = 44100;
constexpr double kClock = 3546894.6;
constexpr int kCycle = 32;  // samples per cycle of the test sine

double Hz(int period) { return kClock / period / kCycle; }

// A module with the sine as sample 1; tempo 32 (F20) on channel 4 makes ticks 3445 frames
// long, so a single tick is long enough to measure its pitch.
ModBuilder SineModule() {
  ModBuilder m;
  m.SetSample(1, ModBuilder::Sine(kCycle, 64));
  m.Set(0, 0, 3, {0, 0, 0xF, 0x20});
  return m;
}
constexpr size_t kSlowTick = kRate * 5 / (32 * 2);     // 3445
constexpr size_t kNormalTick = kRate * 5 / (125 * 2);  // 882

struct Rendered {
  std::vector<float> left;
  size_t frames = 0;
};

Rendered Render(const ModBuilder& m, size_t frames, sva::ModOptions options = {}) {
  const std::vector<uint8_t> bytes = m.Bytes();
  auto player = sva::ModPlayer::Load(bytes.data(), bytes.size(), kRate, options);
  Rendered r;
  if (!player) return r;
  std::vector<float> stereo(frames * 2);
  r.frames = player->Render(stereo.data(), frames);
  r.left.resize(r.frames);
  for (size_t i = 0; i < r.frames; ++i) r.left[i] = stereo[2 * i];
  return r;
}

// Pitch inside tick number t of a slow module (skipping the tick's edges).
double TickPitch(const Rendered& r, size_t t, size_t tick = kSlowTick) {
  return svtest::PitchHz(&r.left[t * tick + 200], tick - 400, kRate);
}
double TickLevel(const Rendered& r, size_t t, size_t tick = kSlowTick) {
  return svtest::Rms(&r.left[t * tick + 200], tick - 400);
}

TEST(ModPlayer, NotesSoundAtTheirAmigaPitch) {
  struct Case {
    int period;
  } cases[] = {{856}, {428}, {214}, {113}, {320}};
  for (const auto& c : cases) {
    ModBuilder m = SineModule();
    m.Set(0, 0, 0, {1, c.period, 0, 0});
    const Rendered r = Render(m, 6 * kSlowTick);
    ASSERT_EQ(r.frames, 6 * kSlowTick);
    EXPECT_NEAR(TickPitch(r, 2), Hz(c.period), Hz(c.period) * 0.002) << c.period;
  }
}

TEST(ModPlayer, FinetuneShiftsThePitch) {
  ModBuilder m = SineModule();
  svtest::ModSampleSpec s = ModBuilder::Sine(kCycle, 64);
  s.finetune = 7;  // +7/8 of a semitone
  m.SetSample(2, s);
  m.Set(0, 0, 0, {2, 428, 0, 0});
  const Rendered r = Render(m, 4 * kSlowTick);
  EXPECT_NEAR(TickPitch(r, 1), Hz(428) * std::pow(2.0, 7.0 / 96), 0.5);
}

// Effects that act on the ticks after the first: the pitch (or level) of each tick.
TEST(ModPlayer, EffectsChangePitchAndLevelTickByTick) {
  struct Case {
    const char* what;
    int effect, param;
    bool pitch;                    // else level
    std::vector<double> expected;  // ticks 0..5
  };
  const Case cases[] = {
      {"arpeggio 047",
       0x0,
       0x47,
       true,
       {Hz(428), Hz(428) * std::pow(2, 4 / 12.0), Hz(428) * std::pow(2, 7 / 12.0), Hz(428),
        Hz(428) * std::pow(2, 4 / 12.0), Hz(428) * std::pow(2, 7 / 12.0)}},
      {"portamento up 1 10",
       0x1,
       0x10,
       true,
       {Hz(428), Hz(412), Hz(396), Hz(380), Hz(364), Hz(348)}},
      {"portamento down 2 10",
       0x2,
       0x10,
       true,
       {Hz(428), Hz(444), Hz(460), Hz(476), Hz(492), Hz(508)}},
      {"volume slide down A 08", 0xA, 0x08, false, {64, 56, 48, 40, 32, 24}},
      {"volume slide up A 40 from 16", 0xA, 0x40, false, {16, 20, 24, 28, 32, 36}},
      {"set volume C 20", 0xC, 0x20, false, {32, 32, 32, 32, 32, 32}},
  };
  // RMS of the sine at volume 64 in a 4-channel module (gain 0.5): 0.5 * 127/128 / sqrt(2).
  const double fullLevel = 0.5 * (127.0 / 128) / std::sqrt(2.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModBuilder m = SineModule();
    svtest::ModSampleSpec s = ModBuilder::Sine(kCycle, 64);
    if (c.effect == 0xA && c.param == 0x40) s.volume = 16;
    m.SetSample(1, s);
    m.Set(0, 0, 0, {1, 428, c.effect, c.param});
    const Rendered r = Render(m, 6 * kSlowTick);
    ASSERT_EQ(r.frames, 6 * kSlowTick);
    for (size_t t = 0; t < 6; ++t) {
      if (c.pitch)
        EXPECT_NEAR(TickPitch(r, t), c.expected[t], c.expected[t] * 0.003) << "tick " << t;
      else
        EXPECT_NEAR(TickLevel(r, t), fullLevel * c.expected[t] / 64, 0.004) << "tick " << t;
    }
  }
}

TEST(ModPlayer, TonePortamentoSlidesToTheNewNoteAndStops) {
  ModBuilder m = SineModule();
  m.Set(0, 0, 0, {1, 428, 0, 0});
  m.Set(0, 1, 0, {0, 400, 0x3, 0x08});  // slide toward 400 by 8 per tick
  m.Set(0, 2, 0, {0, 0, 0x3, 0x00});    // go on with the same speed
  const Rendered r = Render(m, 18 * kSlowTick);
  EXPECT_NEAR(TickPitch(r, 6), Hz(428), 0.3);  // row 1, tick 0: not yet moving
  EXPECT_NEAR(TickPitch(r, 7), Hz(420), 0.3);
  EXPECT_NEAR(TickPitch(r, 9), Hz(404), 0.3);
  EXPECT_NEAR(TickPitch(r, 10), Hz(400), 0.3);  // reached: 404 - 8 stops at 400
  EXPECT_NEAR(TickPitch(r, 16), Hz(400), 0.3);
}

TEST(ModPlayer, VibratoSwingsAroundTheNote) {
  ModBuilder m = SineModule();
  for (int row = 0; row < 4; ++row)
    m.Set(0, row, 0, {row == 0 ? 1 : 0, row == 0 ? 428 : 0, 0x4, 0x8F});
  const Rendered r = Render(m, 24 * kSlowTick);
  double low = 1e9, high = 0, sum = 0;
  int n = 0;
  for (size_t t = 0; t < 24; ++t) {
    if (t % 6 == 0) continue;  // the first tick of a row plays the plain note
    const double p = TickPitch(r, t);
    low = std::min(low, p);
    high = std::max(high, p);
    sum += p;
    ++n;
  }
  // Depth 15 swings the period by up to 15 * 255 / 128 = 29.
  EXPECT_LT(low, Hz(428 + 20));
  EXPECT_GT(high, Hz(428 - 20));
  EXPECT_GT(low, Hz(428 + 31));
  EXPECT_LT(high, Hz(428 - 31));
  EXPECT_NEAR(sum / n, Hz(428), 4.0);
}

// Timing of rows: speed (ticks per row) and tempo (tick length) by the F command.
TEST(ModPlayer, SpeedAndTempoSetTheRowLength) {
  struct Case {
    int param;
    size_t rowFrames;
  } cases[] = {{0x03, 3 * kNormalTick},
               {0x0C, 12 * kNormalTick},
               {0x50, 6 * size_t(kRate * 5 / (0x50 * 2))}};
  for (const auto& c : cases) {
    ModBuilder m;
    m.SetSample(1, ModBuilder::Sine(kCycle, 64));
    m.Set(0, 0, 0, {1, 428, 0xF, c.param});
    m.Set(0, 1, 0, {1, 214, 0, 0});
    const Rendered r = Render(m, 4 * c.rowFrames);
    ASSERT_EQ(r.frames, 4 * c.rowFrames);
    EXPECT_NEAR(svtest::PitchHz(&r.left[100], c.rowFrames - 200, kRate), Hz(428), 1.0) << c.param;
    EXPECT_NEAR(svtest::PitchHz(&r.left[c.rowFrames + 100], c.rowFrames - 200, kRate), Hz(214), 2.0)
        << c.param;
  }
}

// E-commands that change when a note sounds or stops (level per tick of a slow module), and
// those that repeat or stretch rows (which row's note sounds when).
TEST(ModPlayer, ExtendedCommandsCutDelayLoopAndStretch) {
  struct TickCase {
    const char* what;
    int param;
    std::vector<bool> sounding;
  } tickCases[] = {
      {"EC3 cuts the note at tick 3", 0xC3, {true, true, true, false, false, false}},
      {"ED2 starts the note at tick 2", 0xD2, {false, false, true, true, true, true}},
  };
  for (const auto& c : tickCases) {
    SCOPED_TRACE(c.what);
    ModBuilder m = SineModule();
    m.Set(0, 0, 0, {1, 428, 0xE, c.param});
    const Rendered r = Render(m, 6 * kSlowTick);
    for (size_t t = 0; t < 6; ++t) EXPECT_EQ(TickLevel(r, t) > 0.1, c.sounding[t]) << "tick " << t;
  }
  const size_t row = 6 * kNormalTick;
  struct RowCase {
    const char* what;
    std::vector<ModCell> rows;
    size_t c3Row;
  } rowCases[] = {
      {"E60/E62 plays rows 0-1 three times",
       {{1, 428, 0xE, 0x60}, {0, 0, 0xE, 0x62}, {1, 214, 0, 0}},
       6},
      {"EE2 makes row 0 three rows long", {{1, 428, 0xE, 0xE2}, {1, 214, 0, 0}}, 3},
  };
  for (const auto& c : rowCases) {
    SCOPED_TRACE(c.what);
    ModBuilder m;
    m.SetSample(1, ModBuilder::Sine(kCycle, 64));
    for (size_t i = 0; i < c.rows.size(); ++i) m.Set(0, int(i), 0, c.rows[i]);
    const Rendered r = Render(m, (c.c3Row + 2) * row);
    for (size_t i = 0; i <= c.c3Row; ++i) {
      const double want = i < c.c3Row ? Hz(428) : Hz(214);
      EXPECT_NEAR(svtest::PitchHz(&r.left[i * row + 100], row - 200, kRate), want, 2.0)
          << "row " << i;
    }
  }
}

// Order of play: position jump and pattern break skip what they should.
TEST(ModPlayer, PositionJumpAndPatternBreakChooseTheNextRow) {
  const size_t row = 6 * kNormalTick;
  struct Case {
    const char* what;
    int effect, param;
    int expectPeriod;
  } cases[] = {
      {"no jump: next row of the same pattern plays C-1", 0, 0, 856},
      {"B02: to order 2, whose row 0 is C-3", 0xB, 0x02, 214},
      {"D10: to row 10 of the next pattern, which is G-2", 0xD, 0x10, 285},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ModBuilder m;
    m.SetSample(1, ModBuilder::Sine(kCycle, 64));
    m.SetOrders({0, 1, 2});
    m.Set(0, 0, 0, {1, 428, c.effect, c.param});
    m.Set(0, 1, 0, {1, 856, 0, 0});
    m.Set(1, 0, 0, {1, 640, 0, 0});
    m.Set(1, 10, 0, {1, 285, 0, 0});
    m.Set(2, 0, 0, {1, 214, 0, 0});
    const Rendered r = Render(m, 3 * row);
    EXPECT_NEAR(svtest::PitchHz(&r.left[row + 100], row - 200, kRate), Hz(c.expectPeriod), 1.5);
  }
}

// The song's end: without loop the channel ends after one pass, with loop it starts again;
// prescan gives the length of one pass, ended by the order list or by a jump back.
TEST(ModPlayer, SongEndLoopAndPrescanLength) {
  const size_t row = 6 * kNormalTick;
  ModBuilder m;
  m.SetSample(1, ModBuilder::Sine(kCycle, 64));
  m.SetOrders({0, 1});
  m.Set(0, 0, 0, {1, 428, 0, 0});
  m.Set(0, 3, 0, {0, 0, 0xD, 0x00});  // pattern 0 is 4 rows long
  m.Set(1, 0, 0, {1, 214, 0, 0});
  m.Set(1, 1, 0, {0, 0, 0xD, 0x00});  // pattern 1 is 2 rows long
  const std::vector<uint8_t> bytes = m.Bytes();

  sva::ModOptions once;
  once.prescan = true;
  auto a = sva::ModPlayer::Load(bytes.data(), bytes.size(), kRate, once);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->LengthFrames(), 6 * row);
  std::vector<float> out(20 * row * 2);
  EXPECT_EQ(a->Render(out.data(), 20 * row), 6 * row);  // ends after one pass

  sva::ModOptions looping = once;
  looping.loop = true;
  auto b = sva::ModPlayer::Load(bytes.data(), bytes.size(), kRate, looping);
  ASSERT_EQ(b->Render(out.data(), 20 * row), 20 * row);
  std::vector<float> left(20 * row);
  for (size_t i = 0; i < left.size(); ++i) left[i] = out[2 * i];
  // The second pass sounds like the first (C-2 again at the start of pass 2).
  EXPECT_NEAR(svtest::PitchHz(&left[6 * row + 100], 3 * row, kRate), Hz(428), 1.0);
  EXPECT_GT(svtest::Correlation(&left[6 * row + 300], &left[300], 4 * row), 0.999);

  // A jump back to order 0 ends the pass too.
  ModBuilder back = m;
  back.Set(1, 1, 0, {0, 0, 0xB, 0x00});
  const std::vector<uint8_t> backBytes = back.Bytes();
  auto c = sva::ModPlayer::Load(backBytes.data(), backBytes.size(), kRate, once);
  EXPECT_EQ(c->LengthFrames(), 6 * row);
  // Without prescan no length is computed.
  auto d = sva::ModPlayer::Load(bytes.data(), bytes.size(), kRate, sva::ModOptions());
  EXPECT_EQ(d->LengthFrames(), 0u);
}

// Volume ramps: with them the note starts from silence and a volume change glides; without
// them both jump.
TEST(ModPlayer, RampsSmoothNoteStartsAndVolumeChanges) {
  ModBuilder m;
  svtest::ModSampleSpec square;
  for (int i = 0; i < 256; ++i) square.data.push_back(int8_t(i < 128 ? 100 : -100));
  square.loopLengthWords = 128;
  m.SetSample(1, square);
  m.Set(0, 0, 0, {1, 428, 0, 0});
  m.Set(0, 1, 0, {0, 0, 0xC, 0x00});  // silence at row 1
  const size_t row = 6 * kNormalTick;
  for (bool ramps : {false, true}) {
    sva::ModOptions o;
    o.ramps = ramps;
    const Rendered r = Render(m, 2 * row, o);
    SCOPED_TRACE(ramps ? "ramps" : "no ramps");
    const float firstLevel = std::fabs(r.left[0]);
    float beforeCut = std::fabs(r.left[row - 1]);
    float afterCut = std::fabs(r.left[row + 8]);
    if (ramps) {
      EXPECT_LT(firstLevel, 0.05f);
      EXPECT_GT(std::fabs(r.left[sva::ModPlayer::kRampFrames + 4]), 0.3f);
      EXPECT_GT(afterCut, 0.05f);  // still gliding down
      EXPECT_EQ(r.left[row + sva::ModPlayer::kRampFrames + 4], 0.0f);
    } else {
      EXPECT_GT(firstLevel, 0.3f);
      EXPECT_EQ(afterCut, 0.0f);
    }
    EXPECT_GT(beforeCut, 0.3f);
  }
}

TEST(ModPlayer, KnownTagsGiveTheirChannelCount) {
  struct Case {
    const char* tag;
    int channels;
  } cases[] = {{"M.K.", 4}, {"M!K!", 4}, {"FLT4", 4}, {"4CHN", 4}, {"6CHN", 6},
               {"8CHN", 8}, {"FLT8", 8}, {"CD81", 8}, {"OCTA", 8}, {"12CH", 12}};
  for (const auto& c : cases) {
    ModBuilder m(c.channels, c.tag);
    m.SetSample(1, ModBuilder::Sine(kCycle, 8));
    m.Set(0, 0, c.channels - 1, {1, 428, 0, 0});  // the last channel plays
    const std::vector<uint8_t> bytes = m.Bytes();
    auto p = sva::ModPlayer::Load(bytes.data(), bytes.size(), kRate, {});
    ASSERT_NE(p, nullptr) << c.tag;
    EXPECT_EQ(p->ChannelCount(), c.channels);
    std::vector<float> out(4000 * 2);
    ASSERT_EQ(p->Render(out.data(), 4000), 4000u);
    double level = 0;
    for (float v : out) level += std::fabs(v);
    EXPECT_GT(level, 10.0) << c.tag;
  }
  ModBuilder unknown(4, "ABCD");
  const std::vector<uint8_t> bytes = unknown.Bytes();
  EXPECT_EQ(sva::ModPlayer::Load(bytes.data(), bytes.size(), kRate, {}), nullptr);
}

TEST(ModPlayer, DamagedModulesAreRefusedOrPlaySafely) {
  ModBuilder m;
  svtest::ModSampleSpec s = ModBuilder::Sine(kCycle, 2);
  s.lengthWordsOverride = 0xFFFF;  // far beyond the file
  s.loopStartWords = 0xFFF0;
  s.loopLengthWords = 0xFFFF;
  m.SetSample(1, s);
  m.SetSample(2, s);
  m.Set(0, 0, 0, {1, 428, 0x9, 0xFF});  // sample offset beyond the data
  m.Set(0, 1, 1, {2, 113, 0, 0});
  m.Set(0, 2, 2, {31, 856, 0, 0});  // empty sample
  m.Set(0, 3, 0, {2, 0, 0, 0});     // sample change under a playing note
  const std::vector<uint8_t> bytes = m.Bytes();
  sva::ModOptions all;
  all.loop = all.ramps = all.prescan = true;
  auto p = sva::ModPlayer::Load(bytes.data(), bytes.size(), kRate, all);
  ASSERT_NE(p, nullptr);
  std::vector<float> out(kRate * 2);
  EXPECT_EQ(p->Render(out.data(), kRate), size_t(kRate));

  // Cut in the pattern data, no orders, orders beyond the patterns: refused.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 1084 + 100);
  EXPECT_EQ(sva::ModPlayer::Load(cut.data(), cut.size(), kRate, all), nullptr);
  std::vector<uint8_t> noOrders = bytes;
  noOrders[950] = 0;
  EXPECT_EQ(sva::ModPlayer::Load(noOrders.data(), noOrders.size(), kRate, all), nullptr);
  std::vector<uint8_t> farOrder(bytes.begin(), bytes.begin() + 1084 + 1024);
  farOrder[952] = 100;
  EXPECT_EQ(sva::ModPlayer::Load(farOrder.data(), farOrder.size(), kRate, all), nullptr);
  EXPECT_EQ(sva::ModPlayer::Load(bytes.data(), 500, kRate, all), nullptr);

  // Random damage anywhere: loads or not, but renders within bounds (the sanitizers watch).
  std::mt19937 random(1234);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<uint8_t> damaged = bytes;
    for (int k = 0; k < 20; ++k) damaged[random() % damaged.size()] = uint8_t(random());
    damaged.resize(1084 + random() % (damaged.size() - 1084 + 1));
    auto q = sva::ModPlayer::Load(damaged.data(), damaged.size(), kRate, all);
    if (q) q->Render(out.data(), 4096);
  }
}

}  // namespace
