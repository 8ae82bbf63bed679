// mp3_decoder.h — the platform's MPEG Layer-3 codec as Mp3Source drives it: whole frames in,
// 16-bit PCM at the stream's own rate and channel count out, nothing trimmed. One
// implementation per platform: mp3_decoder_acm.cpp (the Audio Compression Manager) and
// mp3_decoder_mpg123.cpp (libmpg123).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "mp3_scan.h"

namespace sva {

class Mp3Decoder {
 public:
  // Samples of delay that the Layer-3 decoder adds in front of the encoder's first sample.
  static constexpr int kDelay = 529;
  // The most bytes that one Decode call is given.
  static constexpr size_t kMaxFeedBytes = 8 * 2881;  // eight MPEG-2.5 8 kHz 160 kbit/s frames

  virtual ~Mp3Decoder() = default;
  // Decodes size bytes of whole frames, in stream order, and appends their PCM to pcm
  // (interleaved). last: no frame follows; the codec hands out what it still holds. False when
  // the codec failed: the stream ends there.
  virtual bool Decode(const uint8_t* frames, size_t size, bool last, std::vector<int16_t>& pcm) = 0;
};

// A codec for the stream that info describes, with nothing of an earlier pass in it; nullptr
// when the system has none.
std::unique_ptr<Mp3Decoder> CreateMp3Decoder(const Mp3Info& info);

}  // namespace sva
