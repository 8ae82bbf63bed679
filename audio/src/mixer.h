// mixer.h — the channels that exist and which of them play, mixed into 16-bit stereo for the
// output. The caller's thread adds, plays and stops channels; the mixing thread calls Mix. One
// lock guards both; Mix holds it for one buffer's worth of work. Portable.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "channel.h"

namespace sva {

class Mixer {
 public:
  // Takes the channel; returns its handle (never 0).
  uint32_t Add(std::unique_ptr<Channel> channel);
  bool Has(uint32_t handle);
  // restart: from the beginning; otherwise it goes on where it stopped (an ended channel
  // starts again).
  bool Play(uint32_t handle, bool restart);
  bool Stop(uint32_t handle);
  void Clear();
  // Mixes frames stereo frames of every playing channel into out (2 values per frame).
  void Mix(int16_t* out, size_t frames);
  // Whether any channel is playing (for tests and the idle output).
  bool AnyPlaying();

 private:
  struct Entry {
    std::unique_ptr<Channel> channel;
    bool playing = false;
    bool ended = false;
  };
  std::mutex lock_;
  std::map<uint32_t, Entry> channels_;
  uint32_t nextHandle_ = 1;
  std::vector<float> sum_, scratch_;
};

}  // namespace sva
