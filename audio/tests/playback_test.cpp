// playback_test.cpp — the audio library on the platform's real output device: bass.dll on
// Wine's waveOut (run by capture_run.sh), libbass.so on ALSA (run by capture_run_alsa.sh). Each
// script gives the process its own ALSA capture file, the fixtures and a local web server;
// every check reads back what the device actually played. Portable.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bass.h"
#include "mod_builder.h"
#include "output_devices.h"
#include "signal_analysis.h"
#include "mp3_source.h"
#include "resampler.h"
#include "wave_reader.h"

namespace {

constexpr int kRate = 44100;
// Whether the platform's library fetches http(s) URLs (Windows) or refuses them (Linux).
constexpr bool kUrlStreams = SV_AUDIO_URL_STREAMS;
// Whether the library keeps the pace itself against a device that takes everything at once
// (Linux, on ALSA), or the system's output does (waveOut: Wine's own affair).
constexpr bool kPacesItself = SV_AUDIO_PACES_ITSELF;

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
std::string Fixture(const std::string& name) { return Env("SV_AUDIO_FIXTURES") + "/" + name; }

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(f);
  return bytes;
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

uint64_t CaptureBytes() {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(Env("SV_AUDIO_CAPTURE"), error);
  return error ? 0 : uint64_t(size);
}

// Waits until the device has taken at least frames frames (or 20 s have passed).
bool WaitForCapture(uint64_t frames) {
  for (int i = 0; i < 400; ++i) {
    if (CaptureBytes() >= frames * 4) return true;
    SleepMs(50);
  }
  return false;
}

std::vector<float> LeftOf(const std::string& wavePath) {
  auto source = sva::WaveSource::Create(ReadAll(wavePath));
  std::vector<float> left;
  if (!source) return left;
  std::vector<int16_t> block(4096 * 2);
  size_t got;
  while ((got = source->Read(block.data(), 4096)) > 0)
    for (size_t i = 0; i < got; ++i) left.push_back(block[i * source->Channels()] / 32768.0f);
  return left;
}

// Each test opens the library on a fresh capture file and closes it again.
class Playback : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }
  void TearDown() override { BASS_Free(); }
  void Open() {
    std::remove(Env("SV_AUDIO_CAPTURE").c_str());
    ASSERT_TRUE(BASS_Init(-1, kRate, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
  }
  // Closes the library and returns the left channel of everything played.
  std::vector<float> CloseAndCapture() {
    EXPECT_TRUE(BASS_Free());
    return svtest::LeftOfS16Stereo(ReadAll(Env("SV_AUDIO_CAPTURE")));
  }
  // Plays a channel until seconds of audio went to the device, and returns them.
  std::vector<float> PlayFor(DWORD channel, double seconds) {
    EXPECT_TRUE(BASS_ChannelPlay(channel, TRUE)) << BASS_ErrorGetCode();
    EXPECT_TRUE(WaitForCapture(uint64_t(seconds * kRate)));
    return CloseAndCapture();
  }
};

TEST_F(Playback, Mp3MatchesAnIndependentDecodeLoopsSeamlesslyAndStops) {
  const std::vector<float> ref = LeftOf(Fixture("sweep_ref.wav"));
  ASSERT_GT(ref.size(), size_t(kRate * 2));
  const HSTREAM stream =
      BASS_StreamCreateFile(FALSE, Fixture("sweep.mp3").c_str(), 0, 0, BASS_SAMPLE_LOOP);
  ASSERT_NE(stream, 0u) << BASS_ErrorGetCode();
  ASSERT_TRUE(BASS_ChannelPlay(stream, TRUE));
  // Two and a half passes, then stop and let the device take some more buffers.
  ASSERT_TRUE(WaitForCapture(uint64_t(ref.size() * 2.5 + kRate * 0.2)));
  ASSERT_TRUE(BASS_ChannelStop(stream));
  const uint64_t atStop = CaptureBytes() / 4;
  ASSERT_TRUE(WaitForCapture(atStop + kRate));

  // BASS_Free closes the device: nothing more reaches the capture file afterwards.
  ASSERT_TRUE(BASS_Free());
  const uint64_t afterFree = CaptureBytes();
  SleepMs(400);
  EXPECT_EQ(CaptureBytes(), afterFree);
  EXPECT_FALSE(BASS_Free());
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);

  std::vector<float> cap = svtest::LeftOfS16Stereo(ReadAll(Env("SV_AUDIO_CAPTURE")));
  size_t start = svtest::FirstSound(cap);
  const size_t starved = svtest::RemoveStarvation(cap, start, size_t(atStop));
  std::printf("[ measure ] device starvation runs removed: %zu\n", starved);
  ASSERT_LT(start + 3 * kRate, cap.size());
  // Align on the first 100 ms (the reference starts at the track's first sample).
  const size_t window = kRate / 10;
  std::vector<float> head(cap.begin() + start, cap.begin() + start + window);
  double alignCorr = 0;
  const size_t lag = svtest::BestLag(head, ref, window, 4000, &alignCorr);
  const size_t origin = start - lag;  // capture index of the track's first sample
  ASSERT_GE(start, lag);
  // Whole passes against the reference, and windows across each loop point.
  std::vector<float> looped;
  for (int pass = 0; pass < 3; ++pass) looped.insert(looped.end(), ref.begin(), ref.end());
  const double pass1 = svtest::Correlation(&cap[origin], looped.data(), ref.size());
  const double pass2 =
      svtest::Correlation(&cap[origin + ref.size()], looped.data() + ref.size(), ref.size());
  EXPECT_GT(pass1, 0.95);
  EXPECT_GT(pass2, 0.95);
  for (int seam = 1; seam <= 2; ++seam) {
    const size_t at = seam * ref.size() - kRate / 20;
    const double c = svtest::Correlation(&cap[origin + at], looped.data() + at, kRate / 10);
    EXPECT_GT(c, 0.95) << "loop point " << seam;
    std::printf("[ measure ] loop point %d correlation %.5f\n", seam, c);
  }
  std::printf(
      "[ measure ] mp3 vs reference decode: align %.5f, pass 1 %.5f, pass 2 %.5f, offset %zu\n",
      alignCorr, pass1, pass2, lag);
  // At the level of the reference: nothing on the way scales the sound.
  const double level = svtest::Rms(&cap[origin], ref.size()) / svtest::Rms(ref.data(), ref.size());
  std::printf("[ measure ] played level / reference level: %.4f\n", level);
  EXPECT_NEAR(level, 1.0, 0.01);

  // After Stop the device plays silence: the last half second is all zero.
  ASSERT_GT(cap.size(), size_t(kRate / 2));
  size_t lastSound = cap.size();
  while (lastSound > 0 && cap[lastSound - 1] == 0.0f) --lastSound;
  EXPECT_EQ(svtest::Rms(&cap[cap.size() - kRate / 2], kRate / 2), 0.0);
  EXPECT_GT(svtest::Rms(&cap[origin], ref.size()), 0.05);
}

// The decoder alone (no device): through the platform's codec and the resampler, one pass is
// exactly as long as the independent decode and matches it sample for sample, and a looping pass
// runs straight on into the next.
TEST(Mp3Decoder, MatchesTheReferenceAndLoopsWithoutAGap) {
  const std::vector<float> ref = LeftOf(Fixture("sweep_ref.wav"));
  ASSERT_GT(ref.size(), 0u);
  for (bool loop : {false, true}) {
    int error = 0;
    auto source = sva::Mp3Source::Create(ReadAll(Fixture("sweep.mp3")), error);
    ASSERT_NE(source, nullptr) << error;
    EXPECT_TRUE(source->Info().gapless);
    sva::Resampler resampler(*source, kRate, loop);
    const size_t want = loop ? ref.size() * 5 / 2 : ref.size() * 2;
    std::vector<float> stereo(want * 2);
    const size_t got = resampler.Render(stereo.data(), want);
    std::vector<float> left(got);
    for (size_t i = 0; i < got; ++i) left[i] = stereo[2 * i];
    if (!loop) {
      EXPECT_EQ(got, ref.size());  // delay and padding trimmed exactly
      EXPECT_GT(svtest::Correlation(left.data(), ref.data(), std::min(got, ref.size())), 0.999);
      const size_t n = std::min(got, ref.size());
      EXPECT_NEAR(svtest::Rms(left.data(), n) / svtest::Rms(ref.data(), n), 1.0, 0.001);
      continue;
    }
    ASSERT_EQ(got, want);
    for (int seam = 1; seam <= 2; ++seam) {
      const size_t at = seam * ref.size();
      std::vector<float> expect(ref.end() - kRate / 20, ref.end());
      expect.insert(expect.end(), ref.begin(), ref.begin() + kRate / 20);
      const double c = svtest::Correlation(&left[at - kRate / 20], expect.data(), expect.size());
      std::printf("[ measure ] decoder loop point %d correlation %.6f\n", seam, c);
      EXPECT_GT(c, 0.999);
    }
  }
}

// The capture's "null" PCM takes whatever it is given at once: the device still gets the
// sound in real time, not as fast as it can be mixed.
TEST_F(Playback, DeviceIsFedInRealTime) {
  const HSTREAM stream =
      BASS_StreamCreateFile(FALSE, Fixture("tone44.wav").c_str(), 0, 0, BASS_SAMPLE_LOOP);
  ASSERT_NE(stream, 0u) << BASS_ErrorGetCode();
  ASSERT_TRUE(BASS_ChannelPlay(stream, TRUE));
  ASSERT_TRUE(WaitForCapture(kRate / 2));
  const uint64_t bytes0 = CaptureBytes();
  const auto t0 = std::chrono::steady_clock::now();
  SleepMs(3000);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - t0;
  const double ratio = double(CaptureBytes() - bytes0) / 4 / (wall.count() * kRate);
  std::printf("[ measure ] audio taken by the device per second of wall time: %.3f s\n", ratio);
  if (kPacesItself) EXPECT_NEAR(ratio, 1.0, 0.1);
}

struct ToneCase {
  const char* kind;  // "file" or "url"
  const char* name;
};

// Every format plays its 440 Hz tone at 440 Hz after resampling to the output rate. Where the
// library fetches no URL, the URL cases are refused though the server has the files.
TEST_F(Playback, EachFormatPlaysAtItsPitch) {
  const ToneCase cases[] = {
      {"file", "tone44.wav"},     {"file", "tone22_8bit.wav"}, {"file", "tone48_mono.wav"},
      {"file", "tone_mpeg2.mp3"}, {"file", "tone_mpeg25.mp3"}, {"file", "tone_8k.mp3"},
      {"file", "tone_vbr.mp3"},   {"file", "tone_id3.dat"},    {"url", "tone44.wav"},
      {"url", "tone_id3.mp3"},
  };
  BASS_Free();
  for (const ToneCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.name);
    Open();
    const HSTREAM stream =
        std::string(c.kind) == "file"
            ? BASS_StreamCreateFile(FALSE, Fixture(c.name).c_str(), 0, 0, BASS_SAMPLE_LOOP)
            : BASS_StreamCreateURL((Env("SV_AUDIO_HTTP") + c.name).c_str(), 0, BASS_SAMPLE_LOOP,
                                   nullptr, nullptr);
    if (std::string(c.kind) == "url" && !kUrlStreams) {
      EXPECT_EQ(stream, 0u);
      EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
      EXPECT_TRUE(BASS_Free());
      continue;
    }
    ASSERT_NE(stream, 0u) << BASS_ErrorGetCode();
    std::vector<float> cap = PlayFor(stream, 1.0);
    const size_t start = svtest::FirstSound(cap);
    svtest::RemoveStarvation(cap, start, cap.size());
    ASSERT_LT(start + kRate / 2, cap.size());
    const double pitch = svtest::PitchHz(&cap[start + 2000], kRate / 2, kRate);
    std::printf("[ measure ] %s %s: %.2f Hz\n", c.kind, c.name, pitch);
    // Within 1 %: a wrong rate conversion is off by far more (22050 for 24000 is 8 %); the
    // 8 kbit/s file's coarse spectrum measures a few hertz off when the machine is busy.
    EXPECT_NEAR(pitch, 440.0, 4.4);
    EXPECT_GT(svtest::Rms(&cap[start + 2000], kRate / 2), 0.1);
  }
  Open();
}

// A MOD with one sine sample of 32 samples per cycle: C-2 (period 428) sounds at
// 3546894.6 / 428 / 32 = 259.0 Hz, C-3 (214) an octave higher.
TEST_F(Playback, ModSineSampleSoundsAtItsNotesPitch) {
  svtest::ModBuilder mod;
  mod.SetSample(1, svtest::ModBuilder::Sine(32, 16));
  mod.Set(0, 0, 0, {1, 428, 0, 0});
  mod.Set(0, 32, 0, {1, 214, 0, 0});
  const std::string path = Fixture("sine.mod");
  WriteAll(path, mod.Bytes());
  EXPECT_EQ(BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_LOOP), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
  const HMUSIC music = BASS_MusicLoad(FALSE, path.c_str(), 0, 0,
                                      BASS_MUSIC_LOOP | BASS_MUSIC_RAMPS | BASS_MUSIC_PRESCAN, 1);
  ASSERT_NE(music, 0u) << BASS_ErrorGetCode();
  // 32 rows at speed 6, tempo 125: 32 * 6 * 882 frames = 3.84 s per note.
  std::vector<float> cap = PlayFor(music, 8.5);
  const size_t start = svtest::FirstSound(cap);
  svtest::RemoveStarvation(cap, start, cap.size());
  const size_t rowFrames = 6 * 882;
  ASSERT_LT(start + 64 * rowFrames, cap.size());
  const double low = svtest::PitchHz(&cap[start + rowFrames], 20 * rowFrames, kRate);
  const double high = svtest::PitchHz(&cap[start + 34 * rowFrames], 20 * rowFrames, kRate);
  std::printf("[ measure ] MOD C-2 %.2f Hz (expected 259.0), C-3 %.2f Hz (expected 518.0)\n", low,
              high);
  EXPECT_NEAR(low, 3546894.6 / 428 / 32, 1.0);
  EXPECT_NEAR(high, 3546894.6 / 214 / 32, 2.0);
  // Channel 1 is an Amiga left channel: the sound is there, not silence.
  EXPECT_GT(svtest::Rms(&cap[start + rowFrames], 20 * rowFrames), 0.2);
}

// Damaged or foreign input: refused, or played without harm; never a crash or a hang.
TEST_F(Playback, DamagedInputFailsOrPlaysSafely) {
  struct Refused {
    const char* name;
    int error;
  };
  const Refused refused[] = {{"garbage.bin", BASS_ERROR_FILEFORM},
                             {"empty.mp3", BASS_ERROR_FILEFORM},
                             {"stub.mp3", BASS_ERROR_FILEFORM},  // an Info frame and a piece
                             {"no such file.mp3", BASS_ERROR_FILEOPEN}};
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, Fixture(r.name).c_str(), 0, 0, BASS_SAMPLE_LOOP), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), r.error);
    EXPECT_EQ(BASS_MusicLoad(FALSE, Fixture(r.name).c_str(), 0, 0, BASS_MUSIC_LOOP, 1), 0u);
  }
  // Not a URL: refused at once, without any network access.
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(
      BASS_StreamCreateURL(Fixture("sweep.mp3").c_str(), 0, BASS_SAMPLE_LOOP, nullptr, nullptr),
      0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
  EXPECT_EQ(BASS_StreamCreateURL("ftp://127.0.0.1/x.mp3", 0, 0, nullptr, nullptr), 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100));
  EXPECT_EQ(
      BASS_StreamCreateURL((Env("SV_AUDIO_HTTP") + "missing.mp3").c_str(), 0, 0, nullptr, nullptr),
      0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
  EXPECT_FALSE(BASS_ChannelPlay(12345678, TRUE));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);

  // A MOD whose sample lengths overrun the file, and one cut inside its pattern data.
  svtest::ModBuilder absurd;
  svtest::ModSampleSpec s = svtest::ModBuilder::Sine(32, 4);
  s.lengthWordsOverride = 0xFFFF;
  s.loopStartWords = 0x7000;
  s.loopLengthWords = 0xF000;
  absurd.SetSample(1, s);
  absurd.SetSample(2, s);
  absurd.Set(0, 0, 0, {1, 428, 9, 0xFF});
  absurd.Set(0, 1, 1, {2, 113, 0, 0});
  absurd.Set(0, 2, 2, {31, 856, 0, 0});
  WriteAll(Fixture("absurd.mod"), absurd.Bytes());
  std::vector<uint8_t> cut = absurd.Bytes();
  cut.resize(1084 + 500);
  WriteAll(Fixture("cut.mod"), cut);
  EXPECT_EQ(BASS_MusicLoad(FALSE, Fixture("cut.mod").c_str(), 0, 0, BASS_MUSIC_LOOP, 1), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);

  // These load (what is there plays), and play without harm alongside each other.
  const char* playable[] = {"truncated.mp3"};
  std::vector<DWORD> channels;
  for (const char* name : playable) {
    const HSTREAM h = BASS_StreamCreateFile(FALSE, Fixture(name).c_str(), 0, 0, BASS_SAMPLE_LOOP);
    EXPECT_NE(h, 0u) << name << " " << BASS_ErrorGetCode();
    if (h) channels.push_back(h);
  }
  const HMUSIC music = BASS_MusicLoad(FALSE, Fixture("absurd.mod").c_str(), 0, 0, 0x20404, 1);
  EXPECT_NE(music, 0u);
  if (music) channels.push_back(music);
  for (DWORD h : channels) EXPECT_TRUE(BASS_ChannelPlay(h, TRUE));
  EXPECT_TRUE(WaitForCapture(kRate * 2));
  const std::vector<float> cap = CloseAndCapture();
  EXPECT_GT(svtest::Rms(cap.data(), cap.size()), 0.01);  // the truncated MP3 played its half
}

// The default output opens as -1 and as 1 (the first device); 0 (no sound) and other negative
// numbers are no device. An open library is not opened twice.
TEST(PlaybackClosed, DeviceNumbers) {
  const struct {
    int device;
    bool opens;
  } cases[] = {{-1, true}, {1, true}, {0, false}, {-2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    ASSERT_EQ(BASS_Init(c.device, kRate, 0, nullptr, nullptr) != FALSE, c.opens);
    if (!c.opens) {
      EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
      continue;
    }
    EXPECT_FALSE(BASS_Init(c.device, kRate, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
    EXPECT_TRUE(BASS_Free());
  }
}

TEST(PlaybackClosed, CallsBeforeInitFail) {
  EXPECT_EQ(BASS_StreamCreateFile(FALSE, Fixture("sweep.mp3").c_str(), 0, 0, 0), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
  EXPECT_EQ(BASS_MusicLoad(FALSE, Fixture("sweep.mp3").c_str(), 0, 0, 0, 1), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
  EXPECT_FALSE(BASS_Free());
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

// Run with the capture script's --no-device (natively also --no-server): ALSA has no usable
// default, so the system has no output device (Wine no waveOut device). Init says so at once.
TEST(NoDevice, InitFails) {
  EXPECT_FALSE(svtest::SystemHasOutputDevice());
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(BASS_Init(-1, kRate, 0, nullptr, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
  EXPECT_FALSE(BASS_Free());
}

}  // namespace
