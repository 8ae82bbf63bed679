// particle_points.h - back-end-free parts of point particles: the Direct3D point colour and the
// walk of the point buffer's ring of segments. Portable.
#pragma once

#include <cstdint>

namespace vl {

// D3DCOLOR of a point: ((A*256 + R)*256 + G)*256 + B, each byte the component times 255
// truncated toward zero (1.0 -> 255, 0.5 -> 127). Components are not clamped: values outside
// 0..1 carry into the neighbouring byte, as the formula does.
uint32_t PackPointColour(float r, float g, float b, float a);

// The buffer is a ring of capacity/flush segments of `flush` points. Moving on from the segment
// that starts at `base` gives the start of the next one, wrapping to 0.
uint32_t NextSegmentBase(uint32_t base, uint32_t flush, uint32_t capacity);

// The segment at 0 is locked with DISCARD (the ring wrapped: the old points may go), every other
// one with NOOVERWRITE (the points still being drawn stay).
inline bool SegmentDiscards(uint32_t base) { return base == 0; }

}  // namespace vl
