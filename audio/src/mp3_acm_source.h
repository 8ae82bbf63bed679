// mp3_acm_source.h — an MP3 stream decoded by the system's Audio Compression Manager codec
// (MPEG Layer-3 to PCM), frame by frame on the mixing thread. The frames come from ScanMp3, so
// tags and damaged stretches never reach the codec; the LAME delay and padding are trimmed so
// a loop joins without a gap. Windows only.
#pragma once
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <memory>
#include <vector>

#include "mp3_scan.h"
#include "pcm_source.h"

namespace sva {

class Mp3AcmSource : public PcmSource {
 public:
  // Samples of delay that the Layer-3 decoder adds in front of the encoder's first sample.
  static constexpr int kDecoderDelay = 529;

  // Takes the file's bytes. On failure returns nullptr and a BASS error code in error.
  static std::unique_ptr<Mp3AcmSource> Create(std::vector<uint8_t> bytes, int& error);
  ~Mp3AcmSource() override;

  int SampleRate() const override { return info_.sampleRate; }
  int Channels() const override { return info_.channels; }
  size_t Read(int16_t* out, size_t maxFrames) override;
  bool Rewind() override;

  const Mp3Info& Info() const { return info_; }

 private:
  Mp3AcmSource() = default;
  bool OpenCodec();
  void CloseCodec();
  bool DecodeMore();  // appends decoded PCM to pcm_; false when nothing more will come
  void Append(const int16_t* pcm, size_t frames);

  std::vector<uint8_t> bytes_;
  Mp3Info info_;
  HACMSTREAM stream_ = nullptr;
  ACMSTREAMHEADER header_ = {};
  std::vector<uint8_t> src_, dst_;
  size_t nextFrame_ = 0;
  bool started_ = false, flushed_ = false;
  std::vector<int16_t> pcm_;  // decoded, not yet read
  size_t pcmPos_ = 0;         // frames of pcm_ already read
  uint64_t skip_ = 0;         // frames still to drop at the start
  uint64_t remaining_ = 0;    // frames still to hand out
};

}  // namespace sva
