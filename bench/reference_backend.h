// reference_backend.h - what the bare-API reference draws, and its two back ends.
#pragma once

#include <windows.h>

#include "reference_scene.h"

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
