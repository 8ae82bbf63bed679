// mp3_source.cpp — feeds the codec a few frames at a time and trims what it gives.
#include "mp3_source.h"

#include <algorithm>
#include <cstring>

#include "bass.h"

namespace sva {

namespace {
constexpr size_t kFramesPerFeed = 8;
}  // namespace

std::unique_ptr<Mp3Source> Mp3Source::Create(std::vector<uint8_t> bytes, int& error) {
  std::unique_ptr<Mp3Source> s(new Mp3Source());
  if (!ScanMp3(bytes.data(), bytes.size(), s->info_)) {
    error = BASS_ERROR_FILEFORM;
    return nullptr;
  }
  s->bytes_ = std::move(bytes);
  s->feed_.resize(Mp3Decoder::kMaxFeedBytes);
  if (!s->Rewind()) {
    error = BASS_ERROR_CODEC;
    return nullptr;
  }
  return s;
}

bool Mp3Source::Rewind() {
  // A fresh codec: nothing of the previous pass (bit reservoir, overlap) leaks into the next.
  decoder_.reset();
  decoder_ = CreateMp3Decoder(info_);
  if (!decoder_) return false;
  nextFrame_ = 0;
  flushed_ = false;
  pcm_.clear();
  pcmPos_ = 0;
  skip_ = info_.gapless ? uint64_t(info_.encoderDelay) + Mp3Decoder::kDelay : 0;
  remaining_ = info_.gapless ? info_.TotalSamples() : UINT64_MAX;
  return true;
}

void Mp3Source::Append(const int16_t* pcm, size_t frames) {
  const size_t drop = size_t(std::min<uint64_t>(skip_, frames));
  skip_ -= drop;
  pcm += drop * info_.channels;
  frames -= drop;
  pcm_.insert(pcm_.end(), pcm, pcm + frames * info_.channels);
}

bool Mp3Source::DecodeMore() {
  if (!decoder_ || flushed_) return false;
  // Drop what was read already, so the buffer stays small.
  pcm_.erase(pcm_.begin(), pcm_.begin() + pcmPos_ * info_.channels);
  pcmPos_ = 0;

  size_t used = 0;
  while (nextFrame_ < info_.frames.size() && used < feed_.size()) {
    const Mp3Frame& f = info_.frames[nextFrame_];
    if (f.size > feed_.size() - used) break;
    std::memcpy(feed_.data() + used, bytes_.data() + f.offset, f.size);
    used += f.size;
    ++nextFrame_;
    if (nextFrame_ % kFramesPerFeed == 0) break;
  }
  const bool last = used == 0;  // drain what the codec still holds
  decoded_.clear();
  if (!decoder_->Decode(feed_.data(), used, last, decoded_)) {
    flushed_ = true;  // a codec failure ends the stream; what was decoded still plays
    return false;
  }
  Append(decoded_.data(), decoded_.size() / size_t(info_.channels));
  if (last) flushed_ = true;
  return true;
}

size_t Mp3Source::Read(int16_t* out, size_t maxFrames) {
  size_t done = 0;
  const size_t ch = size_t(info_.channels);
  while (done < maxFrames && remaining_ > 0) {
    const size_t available = pcm_.size() / ch - pcmPos_;
    if (available == 0) {
      if (!DecodeMore()) break;
      continue;
    }
    size_t n = std::min(available, maxFrames - done);
    n = size_t(std::min<uint64_t>(n, remaining_));
    std::memcpy(out + done * ch, &pcm_[pcmPos_ * ch], n * ch * sizeof(int16_t));
    pcmPos_ += n;
    done += n;
    remaining_ -= n;
  }
  return done;
}

}  // namespace sva
