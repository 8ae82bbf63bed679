// decoders_test.cpp — the portable decoders: WAVE parsing and sample conversion, MP3 frame
// headers and the frame scan (tags, damage, gapless values), the resampler (rates, loop
// continuity, empty sources) and the mixer's play/stop rules. Portable (native and Wine).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "mixer.h"
#include "mp3_scan.h"
#include "resampler.h"
#include "wave_reader.h"

namespace {

void Put16(std::vector<uint8_t>& b, int v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, int(v & 0xFFFF));
  Put16(b, int(v >> 16));
}
void PutTag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

std::vector<uint8_t> Wave(int tag, int channels, int rate, int bits,
                          const std::vector<uint8_t>& data, bool oddChunkFirst = false,
                          int dataSizeField = -1) {
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 0);
  PutTag(b, "WAVE");
  if (oddChunkFirst) {  // a chunk of odd size is padded to even
    PutTag(b, "LIST");
    Put32(b, 3);
    b.insert(b.end(), {1, 2, 3, 0});
  }
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, tag);
  Put16(b, channels);
  Put32(b, uint32_t(rate));
  Put32(b, uint32_t(rate * channels * bits / 8));
  Put16(b, channels * bits / 8);
  Put16(b, bits);
  PutTag(b, "data");
  Put32(b, dataSizeField >= 0 ? uint32_t(dataSizeField) : uint32_t(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST(WaveReader, FormatsAndSampleConversion) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool accepted;
    int channels, rate;
    std::vector<int16_t> samples;
  } cases[] = {
      {"8-bit mono is unsigned",
       Wave(1, 1, 22050, 8, {0x00, 0x80, 0xFF}),
       true,
       1,
       22050,
       {-32768, 0, 32512}},
      {"16-bit stereo",
       Wave(1, 2, 44100, 16, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F}),
       true,
       2,
       44100,
       {1, -1, -32768, 32767}},
      {"odd chunk before fmt", Wave(1, 1, 8000, 16, {0x10, 0x00}, true), true, 1, 8000, {16}},
      {"size field beyond the file keeps whole frames",
       Wave(1, 2, 44100, 16, {1, 0, 2, 0, 3}, false, 4000),
       true,
       2,
       44100,
       {1, 2}},
      {"float samples refused", Wave(3, 1, 44100, 32, {0, 0, 0, 0}), false, 0, 0, {}},
      {"24-bit refused", Wave(1, 1, 44100, 24, {0, 0, 0}), false, 0, 0, {}},
      {"three channels refused", Wave(1, 3, 44100, 16, {0, 0, 0, 0, 0, 0}), false, 0, 0, {}},
      {"absurd rate refused", Wave(1, 1, 7, 16, {0, 0}), false, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(sva::LooksLikeWave(c.file.data(), c.file.size()));
    auto source = sva::WaveSource::Create(c.file);
    ASSERT_EQ(source != nullptr, c.accepted);
    if (!source) continue;
    EXPECT_EQ(source->Channels(), c.channels);
    EXPECT_EQ(source->SampleRate(), c.rate);
    std::vector<int16_t> out(64);
    const size_t frames = source->Read(out.data(), 32);
    out.resize(frames * c.channels);
    EXPECT_EQ(out, c.samples);
    EXPECT_EQ(source->Read(out.data(), 32), 0u);
    ASSERT_TRUE(source->Rewind());
    EXPECT_EQ(source->Read(out.data(), 32), frames);
  }
  // Not RIFF/WAVE, no data chunk, a truncated header.
  std::vector<uint8_t> noData = Wave(1, 1, 8000, 16, {});
  noData.resize(noData.size() - 8);
  std::vector<uint8_t> cutHeader = Wave(1, 1, 8000, 16, {});
  cutHeader.resize(30);
  for (const std::vector<uint8_t>& bad :
       {std::vector<uint8_t>{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, noData,
        cutHeader}) {
    sva::WaveFormat f;
    EXPECT_FALSE(sva::ParseWave(bad.data(), bad.size(), f));
  }
}

// A layer III frame header: version bits (3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5), bit rate and rate index.
std::vector<uint8_t> Header(int versionBits, int bitrateIndex, int rateIndex, bool mono = false,
                            bool pad = false) {
  return {0xFF, uint8_t(0xE0 | (versionBits << 3) | (1 << 1) | 1),
          uint8_t((bitrateIndex << 4) | (rateIndex << 2) | (pad ? 2 : 0)),
          uint8_t(mono ? 0xC0 : 0x00)};
}

TEST(Mp3Scan, HeadersGiveRateChannelsAndFrameSize) {
  struct Case {
    std::vector<uint8_t> h;
    bool ok;
    int version, rate, kbps, channels, spf;
    size_t bytes;
  } cases[] = {
      {Header(3, 9, 0), true, 1, 44100, 128, 2, 1152, 417},
      {Header(3, 9, 0, false, true), true, 1, 44100, 128, 2, 1152, 418},
      {Header(3, 14, 1, true), true, 1, 48000, 320, 1, 1152, 960},
      {Header(2, 8, 0, true), true, 2, 22050, 64, 1, 576, 208},
      {Header(0, 1, 2), true, 25, 8000, 8, 2, 576, 72},
      {Header(3, 0, 0), false},           // free format
      {Header(3, 15, 0), false},          // bad bit rate
      {Header(3, 9, 3), false},           // reserved rate
      {Header(1, 9, 0), false},           // reserved version
      {{0xFF, 0xFF, 0x90, 0x00}, false},  // layer I
  };
  for (const auto& c : cases) {
    sva::Mp3FrameHeader h;
    ASSERT_EQ(sva::ParseMp3Header(c.h.data(), h), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(h.version, c.version);
    EXPECT_EQ(h.sampleRate, c.rate);
    EXPECT_EQ(h.bitrateKbps, c.kbps);
    EXPECT_EQ(h.channels, c.channels);
    EXPECT_EQ(h.samplesPerFrame, c.spf);
    EXPECT_EQ(h.frameBytes, c.bytes);
  }
}

// A synthetic stream of 128 kbit/s 44.1 kHz frames (417 bytes, zero payload).
void AppendFrames(std::vector<uint8_t>& b, int count) {
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> f = Header(3, 9, 0);
    f.resize(417, 0);
    b.insert(b.end(), f.begin(), f.end());
  }
}

// The first frame as a LAME "Info" frame with the given delay and padding.
void AppendInfoFrame(std::vector<uint8_t>& b, int delay, int padding) {
  std::vector<uint8_t> f = Header(3, 9, 0);
  f.resize(417, 0);
  const size_t x = 4 + 32;
  std::memcpy(&f[x], "Info", 4);
  f[x + 7] = 0x0F;  // frames, bytes, seek table, quality present
  const size_t lame = x + 8 + 4 + 4 + 100 + 4;
  std::memcpy(&f[lame], "LAME3.100", 9);
  f[lame + 21] = uint8_t(delay >> 4);
  f[lame + 22] = uint8_t(((delay & 15) << 4) | (padding >> 8));
  f[lame + 23] = uint8_t(padding);
  b.insert(b.end(), f.begin(), f.end());
}

TEST(Mp3Scan, FindsFramesBetweenTagsAndOverDamage) {
  std::vector<uint8_t> b = {'I', 'D', '3', 4, 0, 0, 0, 0, 1, 0};  // ID3v2, 128 bytes of body
  b.resize(10 + 128, 0xFF);  // sync-like bytes inside the tag are skipped with it
  AppendInfoFrame(b, 576, 1200);
  AppendFrames(b, 10);
  b.insert(b.end(), {0x12, 0xFF, 0xFB, 0x00, 0x55});  // damage
  AppendFrames(b, 10);
  b.insert(b.end(), {'T', 'A', 'G'});
  b.resize(b.size() + 125, 0xFF);  // ID3v1 at the end

  sva::Mp3Info info;
  ASSERT_TRUE(sva::ScanMp3(b.data(), b.size(), info));
  EXPECT_EQ(info.frames.size(), 20u);  // the Info frame is not audio
  EXPECT_EQ(info.frames[0].offset, 10u + 128 + 417);
  EXPECT_EQ(info.sampleRate, 44100);
  EXPECT_TRUE(info.gapless);
  EXPECT_EQ(info.encoderDelay, 576);
  EXPECT_EQ(info.encoderPadding, 1200);
  EXPECT_EQ(info.TotalSamples(), 20u * 1152 - 576 - 1200);

  // Truncated in a frame: the Info frame, five whole frames, and the cut one left out.
  std::vector<uint8_t> cut(b.begin(), b.begin() + 10 + 128 + 417 * 6 + 200);
  ASSERT_TRUE(sva::ScanMp3(cut.data(), cut.size(), info));
  EXPECT_EQ(info.frames.size(), 5u);
}

TEST(Mp3Scan, RefusesWhatIsNotMp3) {
  std::mt19937 random(99);
  std::vector<uint8_t> noise(200000);
  for (uint8_t& v : noise) v = uint8_t(random());
  // Other data with a short run of frames inside it.
  std::vector<uint8_t> mostlyOther(100000, 0x11);
  std::vector<uint8_t> run;
  AppendFrames(run, 3);
  std::copy(run.begin(), run.end(), mostlyOther.begin() + 2000);
  std::vector<uint8_t> lone = Header(3, 9, 0);  // one header, nothing after it
  lone.resize(100, 0);
  const std::vector<uint8_t> cases[] = {
      noise, mostlyOther, lone, std::vector<uint8_t>(3, 0xFF), {}};
  for (const auto& c : cases) {
    sva::Mp3Info info;
    EXPECT_FALSE(sva::ScanMp3(c.data(), c.size(), info)) << c.size();
  }
  // Random damage to a real-looking stream: scans without reading out of bounds.
  std::vector<uint8_t> stream;
  AppendInfoFrame(stream, 576, 1000);
  AppendFrames(stream, 40);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<uint8_t> d = stream;
    for (int k = 0; k < 30; ++k) d[random() % d.size()] = uint8_t(random());
    d.resize(random() % (d.size() + 1));
    sva::Mp3Info info;
    if (sva::ScanMp3(d.data(), d.size(), info))
      for (const sva::Mp3Frame& f : info.frames) ASSERT_LE(f.offset + f.size, d.size());
  }
}

// A source counting up from 0: frame i holds i (both channels).
class CountingSource : public sva::PcmSource {
 public:
  CountingSource(int rate, size_t frames) : rate_(rate), frames_(frames) {}
  int SampleRate() const override { return rate_; }
  int Channels() const override { return 2; }
  size_t Read(int16_t* out, size_t maxFrames) override {
    size_t n = 0;
    for (; n < maxFrames && pos_ < frames_; ++n, ++pos_)
      out[2 * n] = out[2 * n + 1] = int16_t(pos_);
    return n;
  }
  bool Rewind() override {
    pos_ = 0;
    ++rewinds;
    return true;
  }
  int rewinds = 0;

 private:
  int rate_;
  size_t frames_, pos_ = 0;
};

TEST(Resampler, RatesLengthsAndLoopContinuity) {
  struct Case {
    int rate;
    size_t frames;
    size_t expectOut;
  } cases[] = {{44100, 1000, 1000}, {22050, 1000, 2000}, {88200, 1000, 500}, {11025, 3, 12}};
  for (const auto& c : cases) {
    CountingSource src(c.rate, c.frames);
    sva::Resampler r(src, 44100, false);
    std::vector<float> out(20000 * 2);
    const size_t got = r.Render(out.data(), 20000);
    EXPECT_EQ(got, c.expectOut) << c.rate;
    // Linear interpolation: output frame k sits at source position k * rate / 44100.
    for (size_t k = 0; k + 1 < got; k += 7) {
      const double pos = double(k) * c.rate / 44100;
      const double want = std::min(pos, double(c.frames - 1)) / 32768.0;
      ASSERT_NEAR(out[2 * k], want, 1e-6) << c.rate << " frame " << k;
    }
  }
  // Looping runs from the last frame straight to the first, with no repeated or lost frame.
  CountingSource src(44100, 100);
  sva::Resampler loop(src, 44100, true);
  std::vector<float> out(350 * 2);
  ASSERT_EQ(loop.Render(out.data(), 350), 350u);
  for (size_t k = 0; k < 350; ++k) ASSERT_NEAR(out[2 * k] * 32768.0, double(k % 100), 1e-3) << k;
  // An empty source that loops ends instead of spinning.
  CountingSource empty(44100, 0);
  sva::Resampler none(empty, 44100, true);
  EXPECT_EQ(none.Render(out.data(), 350), 0u);
  EXPECT_LE(empty.rewinds, 2);
}

class ConstantChannel : public sva::Channel {
 public:
  ConstantChannel(float value, size_t length) : value_(value), length_(length) {}
  size_t Render(float* out, size_t frames) override {
    size_t n = 0;
    for (; n < frames && pos_ < length_; ++n, ++pos_) out[2 * n] = out[2 * n + 1] = value_;
    return n;
  }
  void Restart() override { pos_ = 0; }

 private:
  float value_;
  size_t length_, pos_ = 0;
};

TEST(Mixer, PlayStopEndAndClip) {
  sva::Mixer mixer;
  const uint32_t a = mixer.Add(std::make_unique<ConstantChannel>(0.25f, 100));
  const uint32_t b = mixer.Add(std::make_unique<ConstantChannel>(0.9f, 1000000));
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_FALSE(mixer.Play(a + b + 7, true));
  EXPECT_FALSE(mixer.Stop(a + b + 7));
  std::vector<int16_t> out(200 * 2);
  mixer.Mix(out.data(), 200);
  EXPECT_EQ(out[0], 0);  // nothing plays yet
  ASSERT_TRUE(mixer.Play(a, true));
  mixer.Mix(out.data(), 200);
  EXPECT_EQ(out[0], int16_t(0.25f * 32767 + 0.5f));
  EXPECT_EQ(out[2 * 150], 0);  // a ended after 100 frames
  EXPECT_FALSE(mixer.AnyPlaying());
  // An ended channel plays again from the start, even without restart.
  ASSERT_TRUE(mixer.Play(a, false));
  ASSERT_TRUE(mixer.Play(b, false));
  mixer.Mix(out.data(), 200);
  EXPECT_EQ(out[0], 32767);  // 1.15 clips
  EXPECT_EQ(out[2 * 150], int16_t(0.9f * 32767 + 0.5f));
  ASSERT_TRUE(mixer.Stop(b));
  mixer.Mix(out.data(), 200);
  EXPECT_EQ(out[2 * 10], 0);
  mixer.Clear();
  EXPECT_FALSE(mixer.Play(a, true));
}

}  // namespace
