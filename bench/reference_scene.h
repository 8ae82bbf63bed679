// reference_scene.h - what the bare-API reference draws, read from the data set (portable):
// decoded images, the sky sets, the star positions. Each system decodes with its own codecs
// (WIC on Windows, libpng and libjpeg on Linux) through a DecodeImage function.
#pragma once

#include <string>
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

// Decodes a file to RGBA rows of w x h pixels; false when it cannot.
using DecodeImage = bool (*)(const std::string& file, std::vector<unsigned char>& rgba, unsigned& w,
                             unsigned& h);

// The saver's sky sets, particle and logo at this quality ("data" + separator + name), decoded
// and padded to powers of two as a texture loader pads them; false (and why on stderr) when a
// file does not read.
bool ReadScene(DecodeImage decode, bool high, char separator, RefScene& scene);

// The star positions every back end draws: a loose shell in front of the camera.
void StarPosition(int i, float seconds, float& x, float& y, float& z);
