// stream_channel.h — a decoded stream (WAVE, MP3) as a mixer channel: the source, resampled to
// the output rate, looping when asked. Portable.
#pragma once
#include <memory>

#include "channel.h"
#include "pcm_source.h"
#include "resampler.h"

namespace sva {

class StreamChannel : public Channel {
 public:
  StreamChannel(std::unique_ptr<PcmSource> source, int outRate, bool loop)
      : source_(std::move(source)), resampler_(*source_, outRate, loop) {}
  size_t Render(float* out, size_t frames) override { return resampler_.Render(out, frames); }
  void Restart() override { resampler_.Restart(); }

 private:
  std::unique_ptr<PcmSource> source_;
  Resampler resampler_;
};

}  // namespace sva
