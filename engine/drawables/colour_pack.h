// colour_pack.h - colour components as both back ends take them: clamped to 0..1, and packed
// into a Direct3D A8R8G8B8 colour. Portable.
#pragma once

#include <cstdint>

namespace vl {

// The component within 0..1; NaN counts as 0. A component outside the range (a negative
// brightness after a long frame, say) never wraps or carries into another channel.
float ClampColourComponent(float component);

// A8R8G8B8 of clamped components, each byte the component times 255 truncated toward zero
// (1.0 -> 255, 0.5 -> 127): ((A*256 + R)*256 + G)*256 + B.
uint32_t PackColour(float r, float g, float b, float a);

}  // namespace vl
