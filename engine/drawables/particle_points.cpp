// particle_points.cpp - point colour packing and the segment ring of the point buffer.
#include "particle_points.h"

namespace vl {

// Component times 255, truncated. A product outside the int range (or NaN) has no defined
// conversion; it gives 0 rather than whatever the processor makes of it.
static uint32_t ColourByte(float component) {
  const float scaled = component * 255.0f;
  if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0;
  return static_cast<uint32_t>(static_cast<int32_t>(scaled));
}

uint32_t PackPointColour(float r, float g, float b, float a) {
  return ((ColourByte(a) * 256u + ColourByte(r)) * 256u + ColourByte(g)) * 256u + ColourByte(b);
}

uint32_t NextSegmentBase(uint32_t base, uint32_t flush, uint32_t capacity) {
  base += flush;
  return base >= capacity ? 0 : base;
}

}  // namespace vl
