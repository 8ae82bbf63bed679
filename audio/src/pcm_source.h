// pcm_source.h — what a decoder hands to the mixer: interleaved 16-bit PCM at its own rate,
// read front to back, rewindable for looping. Portable.
#pragma once
#include <cstddef>
#include <cstdint>

namespace sva {

class PcmSource {
 public:
  virtual ~PcmSource() = default;
  virtual int SampleRate() const = 0;
  virtual int Channels() const = 0;  // 1 or 2
  // Reads up to maxFrames frames into out (maxFrames * Channels() values). Returns the frames
  // read; 0 means the source has ended (or failed: a damaged source ends early).
  virtual size_t Read(int16_t* out, size_t maxFrames) = 0;
  // Back to the first frame. Returns false when the source cannot start again.
  virtual bool Rewind() = 0;
};

}  // namespace sva
