// particle_points.h - back-end-free parts of point particles: the walk of the point buffer's ring
// of segments. Portable.
#pragma once

#include <cstdint>

namespace vl {

// The buffer is a ring of capacity/flush segments of `flush` points. Moving on from the segment
// that starts at `base` gives the start of the next one, wrapping to 0.
uint32_t NextSegmentBase(uint32_t base, uint32_t flush, uint32_t capacity);

// The segment at 0 is locked with DISCARD (the ring wrapped: the old points may go), every other
// one with NOOVERWRITE (the points still being drawn stay).
inline bool SegmentDiscards(uint32_t base) { return base == 0; }

}  // namespace vl
