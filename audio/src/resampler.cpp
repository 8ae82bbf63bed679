// resampler.cpp — linear-interpolation rate conversion with looping across the source's end.
#include "resampler.h"

namespace sva {

namespace {
constexpr size_t kBlockFrames = 1024;
}

Resampler::Resampler(PcmSource& source, int outRate, bool loop)
    : source_(source),
      loop_(loop),
      step_(outRate > 0 ? double(source.SampleRate()) / outRate : 1.0),
      block_(kBlockFrames * 2) {}

void Resampler::Restart() {
  source_.Rewind();
  phase_ = 0.0;
  primed_ = false;
  ended_ = false;
  holding_ = false;
  blockFrames_ = blockPos_ = 0;
  emptyPass_ = true;
}

bool Resampler::Fetch() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    blockFrames_ = source_.Read(block_.data(), kBlockFrames);
    blockPos_ = 0;
    if (blockFrames_ > 0) {
      emptyPass_ = false;
      return true;
    }
    // End of the source: a looping stream goes on with its first frame, so the
    // interpolation runs straight across the loop point. A source that yields nothing
    // after a rewind is empty or broken and ends for good.
    if (!loop_ || emptyPass_ || !source_.Rewind()) return false;
    emptyPass_ = true;
  }
  return false;
}

bool Resampler::Next(float* frame) {
  if (blockPos_ >= blockFrames_ && !Fetch()) return false;
  const int channels = source_.Channels();
  const int16_t* s = &block_[blockPos_ * channels];
  frame[0] = s[0] / 32768.0f;
  frame[1] = (channels == 2 ? s[1] : s[0]) / 32768.0f;
  ++blockPos_;
  return true;
}

size_t Resampler::Render(float* out, size_t frames) {
  if (ended_) return 0;
  if (!primed_) {
    if (!Next(prev_)) {
      ended_ = true;
      return 0;
    }
    if (!Next(cur_)) {
      cur_[0] = prev_[0];
      cur_[1] = prev_[1];
      ended_ = true;
    }
    primed_ = true;
    if (ended_) {  // a single frame: play it once
      out[0] = prev_[0];
      out[1] = prev_[1];
      return 1;
    }
  }
  size_t done = 0;
  while (done < frames) {
    const float t = float(phase_);
    out[2 * done] = prev_[0] + (cur_[0] - prev_[0]) * t;
    out[2 * done + 1] = prev_[1] + (cur_[1] - prev_[1]) * t;
    ++done;
    phase_ += step_;
    while (phase_ >= 1.0) {
      phase_ -= 1.0;
      if (holding_) {  // past the last frame
        ended_ = true;
        return done;
      }
      prev_[0] = cur_[0];
      prev_[1] = cur_[1];
      if (!Next(cur_)) {
        // The source has ended: the last frame still sounds for its own interval.
        cur_[0] = prev_[0];
        cur_[1] = prev_[1];
        holding_ = true;
      }
    }
  }
  return done;
}

}  // namespace sva
