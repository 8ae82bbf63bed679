// sv_frame_readback.h - the pixels of the frame being drawn, read back from a real device of
// either back end, for the device tests of the engine, the drawables and the data set.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

struct IDirect3DDevice9;

namespace svtest {

// One pixel as read back.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
  int Sum() const { return r + g + b; }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// The frame being drawn on the open device, rows top first: Direct3D 9's render target when
// `device` is set, else the back buffer of the current OpenGL context. False when it cannot be
// read (the pixels are then all {-1, -1, -1}).
bool ReadFrame(IDirect3DDevice9* device, int width, int height, std::vector<Rgb>& pixels);

// width x height pixels from the top-left, rows top first, three bytes R, G, B each. Parts of
// the rectangle outside the frame stay 0. False when the frame cannot be read.
// OpenGL: the back buffer of the current context (after glFinish).
bool ReadGlFrame(int width, int height, std::vector<uint8_t>& rgb);
// Direct3D 9: the device's render target (the back buffer), copied to system memory; always
// false in a build without Direct3D 9.
bool ReadD3d9Frame(IDirect3DDevice9* device, int width, int height, std::vector<uint8_t>& rgb);

}  // namespace svtest
