// mixer.cpp — channel table and the float mix with clipping to 16 bits.
#include "mixer.h"

#include <algorithm>
#include <cmath>

namespace sva {

uint32_t Mixer::Add(std::unique_ptr<Channel> channel) {
  std::lock_guard<std::mutex> guard(lock_);
  uint32_t handle = nextHandle_++;
  // 0 stands for failure in the public interface, so it is skipped when the 32-bit counter wraps.
  if (handle == 0) handle = nextHandle_++;
  channels_[handle].channel = std::move(channel);
  return handle;
}

bool Mixer::Has(uint32_t handle) {
  std::lock_guard<std::mutex> guard(lock_);
  return channels_.count(handle) != 0;
}

bool Mixer::Play(uint32_t handle, bool restart) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = channels_.find(handle);
  if (it == channels_.end()) return false;
  Entry& e = it->second;
  // Stop leaves ended alone, so a stopped channel goes on from its position, while one that ran
  // out is rewound here.
  if (restart || e.ended) e.channel->Restart();
  e.ended = false;
  e.playing = true;
  return true;
}

bool Mixer::Stop(uint32_t handle) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = channels_.find(handle);
  if (it == channels_.end()) return false;
  it->second.playing = false;
  return true;
}

void Mixer::Clear() {
  std::map<uint32_t, Entry> gone;
  {
    std::lock_guard<std::mutex> guard(lock_);
    gone.swap(channels_);
  }
  // The channels (and their decoders) are destroyed outside the lock.
}

bool Mixer::AnyPlaying() {
  std::lock_guard<std::mutex> guard(lock_);
  for (auto& kv : channels_)
    if (kv.second.playing) return true;
  return false;
}

void Mixer::Mix(int16_t* out, size_t frames) {
  std::lock_guard<std::mutex> guard(lock_);
  sum_.assign(frames * 2, 0.0f);
  scratch_.resize(frames * 2);
  for (auto& kv : channels_) {
    Entry& e = kv.second;
    if (!e.playing) continue;
    const size_t got = e.channel->Render(scratch_.data(), frames);
    for (size_t i = 0; i < got * 2; ++i) sum_[i] += scratch_[i];
    // A short count is the channel's end. Its last frames are already in the sum; ended makes the
    // next Play rewind it.
    if (got < frames) {
      e.playing = false;
      e.ended = true;
    }
  }
  for (size_t i = 0; i < frames * 2; ++i) {
    // Channels add up without scaling, so the sum can pass full scale: 1.5 becomes 49151 and is
    // cut to 32767 before the cast to 16 bits.
    const float v = std::lround(sum_[i] * 32767.0f);
    out[i] = int16_t(std::min(32767.0f, std::max(-32768.0f, v)));
  }
}

}  // namespace sva
