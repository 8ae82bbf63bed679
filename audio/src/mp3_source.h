// mp3_source.h — an MP3 stream as a PcmSource, decoded a few frames at a time on the mixing
// thread by the platform's codec (mp3_decoder.h). The frames come from ScanMp3, so tags and
// damaged stretches never reach the codec; the LAME delay and padding are trimmed so a loop
// joins without a gap. Portable.
#pragma once
#include <memory>
#include <vector>

#include "mp3_decoder.h"
#include "mp3_scan.h"
#include "pcm_source.h"

namespace sva {

class Mp3Source : public PcmSource {
 public:
  // Takes the file's bytes. On failure returns nullptr and a BASS error code in error.
  static std::unique_ptr<Mp3Source> Create(std::vector<uint8_t> bytes, int& error);

  int SampleRate() const override { return info_.sampleRate; }
  int Channels() const override { return info_.channels; }
  size_t Read(int16_t* out, size_t maxFrames) override;
  bool Rewind() override;

  const Mp3Info& Info() const { return info_; }

 private:
  Mp3Source() = default;
  bool DecodeMore();  // appends decoded PCM to pcm_; false when nothing more will come
  void Append(const int16_t* pcm, size_t frames);

  std::vector<uint8_t> bytes_;
  Mp3Info info_;
  std::unique_ptr<Mp3Decoder> decoder_;
  std::vector<uint8_t> feed_;     // the frames of one Decode call
  std::vector<int16_t> decoded_;  // what one Decode call gave
  size_t nextFrame_ = 0;
  bool flushed_ = false;
  std::vector<int16_t> pcm_;  // decoded, not yet read
  size_t pcmPos_ = 0;         // frames of pcm_ already read
  uint64_t skip_ = 0;         // frames still to drop at the start
  uint64_t remaining_ = 0;    // frames still to hand out
};

}  // namespace sva
