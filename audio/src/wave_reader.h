// wave_reader.h — RIFF WAVE PCM (8-bit unsigned or 16-bit signed, mono or stereo) from bytes in
// memory, as a PcmSource. Portable.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "pcm_source.h"

namespace sva {

struct WaveFormat {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  size_t dataOffset = 0;  // of the first sample in the bytes
  size_t dataBytes = 0;   // whole frames only
};

// True when the bytes start like a RIFF WAVE file (whatever its contents).
bool LooksLikeWave(const uint8_t* bytes, size_t size);
// Parses the header; false for anything but supported PCM with a data chunk.
bool ParseWave(const uint8_t* bytes, size_t size, WaveFormat& format);

class WaveSource : public PcmSource {
 public:
  // Takes the file's bytes; nullptr unless ParseWave accepts them.
  static std::unique_ptr<WaveSource> Create(std::vector<uint8_t> bytes);

  int SampleRate() const override { return format_.sampleRate; }
  int Channels() const override { return format_.channels; }
  size_t Read(int16_t* out, size_t maxFrames) override;
  bool Rewind() override {
    position_ = 0;
    return true;
  }

 private:
  WaveSource(std::vector<uint8_t> bytes, const WaveFormat& format)
      : bytes_(std::move(bytes)), format_(format) {}
  std::vector<uint8_t> bytes_;
  WaveFormat format_;
  size_t position_ = 0;  // bytes into the data chunk
};

}  // namespace sva
