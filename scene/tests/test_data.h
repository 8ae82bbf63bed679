// test_data.h - small data folders for the scene module's tests under Wine: sky descriptions,
// images written with the Windows Imaging Component, sprite sets, and the plug-ins and
// runtime of the build's install folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scenetest {

// Writes width x height pixels (0xAARRGGBB each, top row first) as a PNG or JPEG file.
bool WriteImage(const std::string& path, int width, int height, const std::vector<uint32_t>& argb,
                bool jpeg);

// A sprite set of `pictures` pictures of edge e: the left half of every picture lit (200), the
// right half dark, so the picture shows on one side of the screen centre only.
std::string HalfLitSpriteSet(int pictures, int edge);

// Fills folder\data with every file the saver reads (sky box and layers of all qualities,
// particle, logo, sprite sets, shot.jpg, a short tone as the music track) and copies PlugIns
// from the build's install folder.
bool MakeDataFolder(const std::string& folder);

// The build's install folder (Windows path) and a fresh scratch folder under %TEMP%.
std::string DistFolder();
std::string ScratchFolder(const char* name);
void RemoveFolder(const std::string& folder);  // with everything in it

// Whole file as bytes ("" when missing).
std::string ReadAll(const std::string& path);
bool WriteAll(const std::string& path, const std::string& bytes);

// The bytes a text-mode file stores for text (LF as CR LF).
std::string Crlf(const std::string& text);

// The screen (or one window's client area) read back: 0x00RRGGBB per pixel, top row first.
struct Capture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Mean of (r + g + b) / 3 over a rectangle.
  double MeanBrightness(int left, int top, int right, int bottom) const;
  // Pixels of a rectangle whose red, green and blue are all at least `floor`: white stars, not
  // the coloured sky behind them.
  int WhitePixels(int left, int top, int right, int bottom, int floor) const;
  int DistinctColours() const;
  // Keeps the picture as a PNG in the test binaries' folder (for a look after a failure).
  void Save(const std::string& name) const;
};
Capture CaptureScreen();
Capture CaptureWindow(void* window);

}  // namespace scenetest
