// colour_pack.cpp - clamping and packing of colour components.
#include "colour_pack.h"

namespace vl {

float ClampColourComponent(float component) {
  if (!(component > 0.0f)) return 0.0f;  // also NaN
  return component < 1.0f ? component : 1.0f;
}

static uint32_t ColourByte(float component) {
  return static_cast<uint32_t>(ClampColourComponent(component) * 255.0f);
}

uint32_t PackColour(float r, float g, float b, float a) {
  return (ColourByte(a) << 24) | (ColourByte(r) << 16) | (ColourByte(g) << 8) | ColourByte(b);
}

}  // namespace vl
