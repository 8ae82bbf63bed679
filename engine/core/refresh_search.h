// refresh_search.h - the refresh-rate search of CVL_GFX::GetBestHZ, apart from the display.
// Portable: the caller supplies the question "is this rate offered?".
#pragma once

#include <functional>

namespace vl {

// The highest rate from maxRate down to 1 that `offered` accepts, else 0. A maximum of 0 asks
// once, for 0, and answers 0 either way.
inline int BestRefreshRate(int maxRate, const std::function<bool(int)>& offered) {
  if (maxRate <= 0) {
    offered(maxRate);
    return 0;
  }
  for (int rate = maxRate; rate >= 1; --rate)
    if (offered(rate)) return rate;
  return 0;
}

}  // namespace vl
