// reference_backend.h - what the bare-API reference draws, and its two back ends.
#pragma once

#include <windows.h>

#include <vector>

// One decoded image, RGBA rows from the top, sides already powers of two.
struct RefImage {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// One sky set: six faces at a distance, drawn blended (layers) or not (the box).
struct RefSky {
  float distance = 100;
  bool blend = false;
  RefImage faces[6];  // front, back, left, right, top, bottom
};

struct RefScene {
  std::vector<RefSky> skies;
  RefImage particle, logo;
  int stars = 0;       // points per frame
  bool empty = false;  // clear and present only
  bool vsync = false;  // OpenGL swaps at the vertical blank (Direct3D 9 presents at once)
};

// Each back end: Open makes the device and every texture (after which the images may go),
// Frame draws one frame and presents it, Close releases everything.
namespace reference_gl {
bool Open(HWND window, int width, int height, RefScene& scene);
void Frame(float seconds);
void Close(HWND window);
}  // namespace reference_gl

namespace reference_d3d9 {
bool Open(HWND window, int width, int height, RefScene& scene);
void Frame(float seconds);
void Close(HWND window);
}  // namespace reference_d3d9

// The star positions both back ends draw: a loose shell in front of the camera.
void StarPosition(int i, float seconds, float& x, float& y, float& z);
