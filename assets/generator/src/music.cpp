// Ambient loop synthesiser. Every sound is added modulo the loop length (a note that rings past
// the end continues at the start) and the reverb runs over two periods so that its tail at the end
// of the loop is the one that the start hears: the loop joins without a step.
#include "music.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <functional>

#include "parallel.h"
#include "rng.h"
#include "run_program.h"

namespace {

const double kTau = 6.283185307179586;
const int kLength = kMusicRate * kMusicSeconds;

struct Table {
  std::vector<float> v;
  explicit Table(const std::function<double(int)>& harmonicAmp, int harmonics) : v(4096) {
    for (int i = 0; i < 4096; ++i) {
      double s = 0;
      for (int h = 1; h <= harmonics; ++h) s += harmonicAmp(h) * std::sin(kTau * h * i / 4096.0);
      v[i] = static_cast<float>(s);
    }
    float peak = 0;
    for (float x : v) peak = std::max(peak, std::fabs(x));
    for (float& x : v) x /= peak;
  }
  float At(double phase) const {  // phase in cycles
    double p = (phase - std::floor(phase)) * 4096.0;
    int i = static_cast<int>(p);
    float f = static_cast<float>(p - i);
    return v[i & 4095] * (1 - f) + v[(i + 1) & 4095] * f;
  }
};

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds a held note (pad voice) with a slow attack and release, wrapping around the loop.
void AddPad(std::vector<float>& l, std::vector<float>& r, const Table& bright, const Table& dark,
            double note, double start, double length, float gain, float pan, double detuneCents) {
  const double attack = 5.0, release = 7.0;
  const double hz = MidiHz(note + detuneCents / 100.0);
  const long n0 = static_cast<long>(start * kMusicRate);
  const long n = static_cast<long>((length + release) * kMusicRate);
  const float gl = gain * std::sqrt(1 - pan), gr = gain * std::sqrt(pan);
  for (long i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kMusicRate;
    double env = std::min(1.0, t / attack);
    env = env * env * (3 - 2 * env);
    if (t > length) {
      double k = 1 - (t - length) / release;
      env *= k * k;
    }
    double mix = 0.5 + 0.5 * std::sin(kTau * (t / 11.0) + note);
    double ph = hz * t;
    float s = static_cast<float>(env * (bright.At(ph) * mix + dark.At(ph) * (1 - mix)));
    long at = (n0 + i) % kLength;
    l[at] += s * gl;
    r[at] += s * gr;
  }
}

// A bell: a few inharmonic partials with an exponential decay.
void AddBell(std::vector<float>& l, std::vector<float>& r, double note, double start, float gain,
             float pan) {
  const double hz = MidiHz(note);
  const double partials[3][2] = {{1.0, 1.0}, {2.76, 0.35}, {5.4, 0.12}};
  const long n0 = static_cast<long>(start * kMusicRate), n = 7 * kMusicRate;
  const float gl = gain * std::sqrt(1 - pan), gr = gain * std::sqrt(pan);
  for (long i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kMusicRate;
    double env = std::min(1.0, t / 0.01) * std::exp(-t / 1.6);
    double s = 0;
    for (auto& p : partials) s += p[1] * std::sin(kTau * hz * p[0] * t) * std::exp(-t * p[0] * 0.3);
    long at = (n0 + i) % kLength;
    l[at] += static_cast<float>(s * env) * gl;
    r[at] += static_cast<float>(s * env) * gr;
  }
}

// Schroeder-style reverb: parallel combs into series all-passes, one set per channel.
struct Reverb {
  std::vector<std::vector<float>> comb, allpass;
  std::vector<size_t> combPos, apPos;
  float feedback = 0.86f, damp = 0.3f;
  std::vector<float> lowpass;
  explicit Reverb(int offset) {
    const int combs[4] = {1557, 1617, 1491, 1422}, aps[2] = {225, 556};
    for (int c : combs) comb.emplace_back(static_cast<size_t>(c + offset) * 2, 0.0f);
    for (int a : aps) allpass.emplace_back(static_cast<size_t>(a + offset / 3), 0.0f);
    combPos.assign(comb.size(), 0);
    apPos.assign(allpass.size(), 0);
    lowpass.assign(comb.size(), 0.0f);
  }
  float Process(float in) {
    float out = 0;
    for (size_t k = 0; k < comb.size(); ++k) {
      float& slot = comb[k][combPos[k]];
      float y = slot;
      lowpass[k] = y * (1 - damp) + lowpass[k] * damp;
      slot = in + lowpass[k] * feedback;
      combPos[k] = (combPos[k] + 1) % comb[k].size();
      out += y;
    }
    out *= 0.25f;
    for (size_t k = 0; k < allpass.size(); ++k) {
      float& slot = allpass[k][apPos[k]];
      float y = slot - out * 0.5f;
      slot = out + slot * 0.5f;
      apPos[k] = (apPos[k] + 1) % allpass[k].size();
      out = y;
    }
    return out;
  }
};

}  // namespace

std::vector<int16_t> SynthesiseMusic() {
  const Table bright([](int h) { return 1.0 / std::pow(h, 1.1) * (h % 2 ? 1.0 : 0.6); }, 12);
  const Table dark([](int h) { return 1.0 / std::pow(h, 2.2); }, 6);

  // Eight chords of 18.75 s: D maj9, B m9, G maj7(#11), A sus, F# m7, G maj9, E m9, A6sus4.
  const double chords[8][5] = {{50, 57, 61, 64, 66}, {47, 54, 57, 61, 62}, {43, 50, 54, 57, 61},
                               {45, 52, 59, 61, 64}, {42, 49, 52, 57, 61}, {43, 50, 54, 57, 62},
                               {40, 47, 54, 55, 59}, {45, 52, 54, 59, 62}};
  const double chordLength = static_cast<double>(kMusicSeconds) / 8;

  // Each chord renders into its own buffers (in parallel), then they are summed.
  std::vector<std::vector<float>> partL(8, std::vector<float>(kLength, 0.0f)), partR = partL;
  ParallelFor(8, [&](int c) {
    Rng rng(0xA3B1E47ull + static_cast<uint64_t>(c));
    double start = c * chordLength;
    for (int k = 0; k < 5; ++k) {
      float pan = 0.2f + 0.6f * static_cast<float>(k) / 4;
      for (double det : {-6.0, 0.0, 5.0})
        AddPad(partL[c], partR[c], bright, dark, chords[c][k], start, chordLength, 0.05f, pan, det);
    }
    AddPad(partL[c], partR[c], dark, dark, chords[c][0] - 12, start, chordLength, 0.12f, 0.5f, 0);
    // Shimmer: a few bells from the chord, two octaves up, at unhurried random moments.
    for (int b = 0; b < 7; ++b) {
      double when = start + 1.5 + rng.Range(0, chordLength - 2);
      double note = chords[c][1 + rng.Below(4)] + 24;
      AddBell(partL[c], partR[c], note, when, 0.035f, static_cast<float>(rng.Range(0.15, 0.85)));
    }
  });
  std::vector<float> l(kLength, 0.0f), r(kLength, 0.0f);
  for (int c = 0; c < 8; ++c)
    for (int i = 0; i < kLength; ++i) {
      l[i] += partL[c][i];
      r[i] += partR[c][i];
    }

  // Reverb over two periods; the second period is the steady loop.
  Reverb revL(0), revR(23);
  std::vector<float> wetL(kLength), wetR(kLength);
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < kLength; ++i) {
      wetL[i] = revL.Process(l[i] + r[i] * 0.3f);
      wetR[i] = revR.Process(r[i] + l[i] * 0.3f);
    }

  std::vector<float> mixed(static_cast<size_t>(kLength) * 2);
  float peak = 1e-6f;
  for (int i = 0; i < kLength; ++i) {
    // The loop point breathes out and in again: an MP3 decoder adds a few milliseconds of
    // silence at both ends of the file, which is then met at a quiet moment instead of a step.
    double t = static_cast<double>(i) / kMusicRate, edge = std::min(t, kMusicSeconds - t);
    float fade =
        static_cast<float>(edge < 2.0 ? 0.5 - 0.5 * std::cos(edge / 2.0 * 3.14159265) : 1.0);
    mixed[2 * i] = (l[i] * 0.6f + wetL[i] * 0.9f) * fade;
    mixed[2 * i + 1] = (r[i] * 0.6f + wetR[i] * 0.9f) * fade;
    peak = std::max(peak, std::max(std::fabs(mixed[2 * i]), std::fabs(mixed[2 * i + 1])));
  }
  std::vector<int16_t> out(mixed.size());
  const float gain = 0.7f / peak;  // about -3 dB full scale
  for (size_t i = 0; i < mixed.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::tanh(mixed[i] * gain) * 32000.0f));
  return out;
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& stereo) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  const uint32_t dataBytes = static_cast<uint32_t>(stereo.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(2);
  u32(kMusicRate);
  u32(kMusicRate * 4);
  u16(4);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  for (int16_t s : stereo) u16(static_cast<uint16_t>(s));
  return std::fclose(f) == 0;
}

bool EncodeMp3(const std::string& wavPath, const std::string& mp3Path) {
  // Fixed arguments, paths as separate arguments: nothing reaches a shell.
  const char* argv[] = {"lame", "--quiet",       "--noreplaygain", "-m",   "j", "-b", "128", "-q",
                        "2",    wavPath.c_str(), mp3Path.c_str(),  nullptr};
  return RunProgram(argv);
}
