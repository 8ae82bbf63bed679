// resampler.h — converts a PcmSource of any rate to stereo float frames at the output rate by
// linear interpolation, carrying its phase across calls so chunk borders and loop points join
// without a seam. Portable.
#pragma once
#include <cstdint>
#include <vector>

#include "pcm_source.h"

namespace sva {

class Resampler {
 public:
  Resampler(PcmSource& source, int outRate, bool loop);
  // Renders up to frames frames; fewer when the source has ended and does not loop.
  size_t Render(float* out, size_t frames);
  void Restart();

 private:
  bool Fetch();  // refills block_ from the source; false at the (final) end

  PcmSource& source_;
  bool loop_;
  double step_;         // source frames per output frame
  double phase_ = 0.0;  // position between prev_ and cur_
  float prev_[2] = {0, 0};
  float cur_[2] = {0, 0};
  bool primed_ = false;
  bool ended_ = false;
  bool holding_ = false;  // the source ended; the last frame is being played out
  std::vector<int16_t> block_;
  size_t blockFrames_ = 0, blockPos_ = 0;
  bool emptyPass_ = true;  // no frame since the last rewind: a source with nothing in it
  bool Next(float* frame);
};

}  // namespace sva
