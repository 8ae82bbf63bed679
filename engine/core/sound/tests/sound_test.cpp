// sound_test.cpp - CVL_SOUND on our audio library: bass.dll on Wine's waveOut, libbass.so on
// ALSA. Run by audio/tests/capture_run.sh or capture_run_alsa.sh (private ALSA capture file, MP3
// fixtures made with lame); the MOD file is written here.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "VELO.h"
#include "bass.h"
#include "vl_sound.h"
#include "../../../../audio/tests/mod_builder.h"
#include "../../../../audio/tests/signal_analysis.h"

namespace {

constexpr int kRate = 44100;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
// A slash joins the folder and the name on either system (the audio library is given the path
// as it is).
std::string Fixture(const std::string& name) { return Env("SV_AUDIO_FIXTURES") + "/" + name; }

uint64_t CaptureFrames() {
  std::error_code error;
  const uintmax_t bytes =
      std::filesystem::file_size(std::filesystem::u8path(Env("SV_AUDIO_CAPTURE")), error);
  return error ? 0 : bytes / 4;
}

bool WaitForCapture(uint64_t frames) {
  for (int i = 0; i < 400 && CaptureFrames() < frames; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return CaptureFrames() >= frames;
}

std::vector<float> CapturedLeft(uint64_t from, uint64_t to) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(Env("SV_AUDIO_CAPTURE").c_str(), "rb");
  if (!f) return {};
  std::fseek(f, long(from * 4), SEEK_SET);
  bytes.resize(size_t((to - from) * 4));
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  return svtest::LeftOfS16Stereo(bytes);
}

std::string WriteSineMod() {
  svtest::ModBuilder mod;
  mod.SetSample(1, svtest::ModBuilder::Sine(32, 16));
  mod.Set(0, 0, 0, {1, 428, 0, 0});  // C-2: 259.0 Hz
  const std::string path = Fixture("sound.mod");
  FILE* f = std::fopen(path.c_str(), "wb");
  const std::vector<uint8_t> bytes = mod.Bytes();
  if (f) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

// Runs in a process of its own (before any VL_Init).
TEST(SoundBeforeVLInit, InitFailsAndOpensNothing) {
  CVL_SOUND sound;
  EXPECT_EQ(sound.channel, 0u);
  EXPECT_EQ(sound.Init(), VL_ERR_SOUND_INIT);
  EXPECT_FALSE(BASS_Free());  // BASS was never opened
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    VL_Init(false);
    std::error_code error;
    std::filesystem::remove(std::filesystem::u8path(Env("SV_AUDIO_CAPTURE")), error);
    ASSERT_EQ(sound.Init(), VL_OK);
  }
  void TearDown() override { EXPECT_EQ(sound.Uninit(), VL_OK); }
  CVL_SOUND sound;
};

TEST_F(Sound, LoadTakesTheFirstWayThatWorks) {
  // MP3: the file stream (the first way) takes it.
  EXPECT_EQ(sound.Load(Fixture("sweep.mp3").c_str()), VL_OK);
  EXPECT_NE(sound.channel, 0u);
  EXPECT_NE(BASS_StreamCreateFile(FALSE, Fixture("sweep.mp3").c_str(), 0, 0, BASS_SAMPLE_LOOP), 0u);

  // MOD: neither a stream nor a URL, so only the third way, tracker music, makes it.
  const std::string mod = WriteSineMod();
  EXPECT_EQ(BASS_StreamCreateFile(FALSE, mod.c_str(), 0, 0, BASS_SAMPLE_LOOP), 0u);
  EXPECT_EQ(BASS_StreamCreateURL(mod.c_str(), 0, BASS_SAMPLE_LOOP, nullptr, nullptr), 0u);
  const uint32_t mp3Channel = sound.channel;
  EXPECT_EQ(sound.Load(mod.c_str()), VL_OK);
  EXPECT_NE(sound.channel, 0u);
  EXPECT_NE(sound.channel, mp3Channel);

  // A URL: the second way, where the audio library fetches URLs (bass.dll does, libbass.so
  // does not: there it is no way at all).
  const std::string url = Env("SV_AUDIO_HTTP") + "tone44.wav";
  if (SV_AUDIO_URL_STREAMS) {
    EXPECT_EQ(sound.Load(url.c_str()), VL_OK);
    EXPECT_NE(sound.channel, 0u);
  } else {
    EXPECT_EQ(sound.Load(url.c_str()), VL_ERR_SOUND_LOAD);
    EXPECT_EQ(sound.channel, 0u);
  }

  // Nothing works: 1, and no channel.
  EXPECT_EQ(sound.Load(Fixture("no such track.mp3").c_str()), VL_ERR_SOUND_LOAD);
  EXPECT_EQ(sound.channel, 0u);
  EXPECT_EQ(sound.Load(Fixture("garbage.bin").c_str()), VL_ERR_SOUND_LOAD);
  EXPECT_EQ(sound.channel, 0u);
}

TEST_F(Sound, PlayStopAndReleaseAsTheSceneUsesThem) {
  // No channel: Play and Stop still answer 0.
  EXPECT_EQ(sound.Play(true), VL_OK);
  EXPECT_EQ(sound.Stop(), VL_OK);

  ASSERT_EQ(sound.Load(WriteSineMod().c_str()), VL_OK);
  EXPECT_EQ(sound.Play(true), VL_OK);
  const uint64_t t0 = CaptureFrames();
  ASSERT_TRUE(WaitForCapture(t0 + kRate));
  // Release does nothing: the music goes on.
  EXPECT_EQ(sound.Release(), VL_SOUND_RELEASE_RESULT);
  const uint64_t t1 = CaptureFrames();
  ASSERT_TRUE(WaitForCapture(t1 + kRate));
  std::vector<float> after = CapturedLeft(t1 + 4000, t1 + 4000 + kRate / 2);
  ASSERT_EQ(after.size(), size_t(kRate / 2));
  svtest::RemoveStarvation(after, 0, after.size());
  const double pitch = svtest::PitchHz(after.data(), after.size(), kRate);
  std::printf("[ measure ] CVL_SOUND MOD pitch %.2f Hz (expected 259.0)\n", pitch);
  EXPECT_NEAR(pitch, 3546894.6 / 428 / 32, 1.0);

  EXPECT_EQ(sound.Stop(), VL_OK);
  const uint64_t t2 = CaptureFrames();
  ASSERT_TRUE(WaitForCapture(t2 + kRate));
  // Past the few buffers still queued at Stop, only silence.
  std::vector<float> stopped = CapturedLeft(t2 + kRate / 4, t2 + kRate);
  EXPECT_EQ(svtest::Rms(stopped.data(), stopped.size()), 0.0);
}

// Run with capture_run.sh --no-device.
TEST(SoundNoDevice, InitFails) {
  VL_Init(false);
  CVL_SOUND sound;
  EXPECT_EQ(sound.Init(), VL_ERR_SOUND_INIT);
}

}  // namespace
