// channel.h — one playable channel as the mixer sees it: renders stereo float frames at the
// output rate. Streams and music both implement it. Portable.
#pragma once
#include <cstddef>

namespace sva {

class Channel {
 public:
  virtual ~Channel() = default;
  // Renders up to frames stereo frames (2 floats each, about -1..1) into out and returns how
  // many were rendered; fewer than asked means the channel has reached its (non-looping) end.
  virtual size_t Render(float* out, size_t frames) = 0;
  // Back to the beginning.
  virtual void Restart() = 0;
};

}  // namespace sva
