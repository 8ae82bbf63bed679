// particle_points.cpp - the segment ring of the point buffer.
#include "particle_points.h"

namespace vl {

uint32_t NextSegmentBase(uint32_t base, uint32_t flush, uint32_t capacity) {
  base += flush;
  return base >= capacity ? 0 : base;
}

}  // namespace vl
