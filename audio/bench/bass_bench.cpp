// bass_bench — CPU cost of the mixing thread per second of audio, for an MP3 stream (ACM
// decoding + resampling) and a MOD (the player), measured on the real waveOut device, plus the
// output latency (audio queued ahead of the play position) and the same work without a device.
//   bass_bench <file.mp3> [seconds of audio, default 20]
// Run it through audio/tests/capture_run.sh for a private capture device (fixtures made there:
// pass %SV_AUDIO_FIXTURES%\sweep.mp3), or on Windows with any MP3.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../tests/mod_builder.h"
#include "mixer.h"
#include "mod_player.h"
#include "mp3_source.h"
#include "stream_channel.h"
#include "wave_output_win32.h"

namespace {

constexpr int kRate = 44100;

std::vector<uint8_t> ReadAll(const char* path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path, "rb");
  if (!f) return bytes;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(f);
  return bytes;
}

// Four busy channels: notes every row, arpeggio, vibrato, portamento and volume slides.
std::vector<uint8_t> BusyModule() {
  svtest::ModBuilder m;
  m.SetSample(1, svtest::ModBuilder::Sine(32, 32));
  m.SetSample(2, svtest::ModBuilder::Sine(24, 40, 90));
  m.SetOrders({0, 0});
  const int periods[] = {428, 381, 339, 320, 285, 254, 226, 214};
  for (int row = 0; row < 64; ++row) {
    m.Set(0, row, 0, {1, periods[row % 8], 0x0, 0x37});
    m.Set(0, row, 1, {2, periods[(row + 3) % 8], 0x4, 0x46});
    m.Set(0, row, 2, {1, row % 4 == 0 ? periods[(row / 4) % 8] * 2 : 0, 0x3, 0x10});
    m.Set(0, row, 3, {2, periods[(row + 5) % 8], 0xA, 0x02});
  }
  return m.Bytes();
}

double ThreadCpu() {
  FILETIME c, e, k, u;
  GetThreadTimes(GetCurrentThread(), &c, &e, &k, &u);
  auto s = [](const FILETIME& t) {
    return ((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return s(k) + s(u);
}

// The channel's work without any device: mixing seconds of audio on this thread.
double OfflineCpuPerSecond(std::unique_ptr<sva::Channel> channel, double seconds) {
  sva::Mixer mixer;
  const uint32_t h = mixer.Add(std::move(channel));
  mixer.Play(h, true);
  std::vector<int16_t> buffer(882 * 2);
  const size_t buffers = size_t(seconds * kRate / 882);
  const double t0 = ThreadCpu();
  for (size_t i = 0; i < buffers; ++i) mixer.Mix(buffer.data(), 882);
  return (ThreadCpu() - t0) / seconds;
}

// The mixing thread on the device: its CPU time per second of audio, and the latency.
void OnDevice(const char* name, std::unique_ptr<sva::Channel> channel, double seconds) {
  sva::Mixer mixer;
  sva::WaveOutput output;
  const int error = output.Open(-1, kRate, mixer);
  if (error != 0) {
    std::printf("%s: no output device (error %d)\n", name, error);
    return;
  }
  const uint32_t h = mixer.Add(std::move(channel));
  mixer.Play(h, true);
  const double cpu0 = output.ThreadCpuSeconds();
  const uint64_t frames0 = output.FramesWritten();
  double maxQueued = 0, sumQueued = 0;
  int samples = 0;
  const DWORD start = GetTickCount();
  while (output.FramesWritten() - frames0 < uint64_t(seconds * kRate) &&
         GetTickCount() - start < 120000) {
    Sleep(7);
    const uint64_t written = output.FramesWritten(), played = output.FramesPlayed();
    const double queued = written > played ? double(written - played) * 1000.0 / kRate : 0.0;
    maxQueued = std::max(maxQueued, queued);
    sumQueued += queued;
    ++samples;
  }
  const double cpu = output.ThreadCpuSeconds() - cpu0;
  const double audio = double(output.FramesWritten() - frames0) / kRate;
  const double wall = (GetTickCount() - start) / 1000.0;
  output.Close();
  std::printf(
      "%s on the device: mixing thread %.2f ms CPU per second of audio (%.1f s audio in %.1f s); "
      "queued ahead of the play position: mean %.0f ms, max %.0f ms (%d buffers of %d ms)\n",
      name, cpu * 1000.0 / audio, audio, wall, samples ? sumQueued / samples : 0.0, maxQueued,
      sva::WaveOutput::kBufferCount, sva::WaveOutput::kBufferMilliseconds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bass_bench <file.mp3> [seconds]\n");
    return 1;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 20.0;
  char path[MAX_PATH];  // %VARIABLES% expanded, so capture_run.sh's fixtures can be named
  if (!ExpandEnvironmentStringsA(argv[1], path, sizeof(path))) path[0] = '\0';
  const std::vector<uint8_t> mp3 = ReadAll(path);
  const std::vector<uint8_t> mod = BusyModule();
  auto makeMp3 = [&]() -> std::unique_ptr<sva::Channel> {
    int error = 0;
    auto source = sva::Mp3Source::Create(mp3, error);
    if (!source) return nullptr;
    return std::make_unique<sva::StreamChannel>(std::move(source), kRate, true);
  };
  auto makeMod = [&]() -> std::unique_ptr<sva::Channel> {
    sva::ModOptions o;
    o.loop = o.ramps = o.prescan = true;
    return sva::ModPlayer::Load(mod.data(), mod.size(), kRate, o);
  };
  if (!makeMp3()) {
    std::fprintf(stderr, "%s: not an MP3 the codec takes\n", path);
    return 1;
  }
  std::printf("MP3 offline: %.2f ms CPU per second of audio\n",
              OfflineCpuPerSecond(makeMp3(), 60) * 1000);
  std::printf("MOD offline: %.2f ms CPU per second of audio\n",
              OfflineCpuPerSecond(makeMod(), 60) * 1000);
  OnDevice("MP3", makeMp3(), seconds);
  OnDevice("MOD", makeMod(), seconds);
  return 0;
}
