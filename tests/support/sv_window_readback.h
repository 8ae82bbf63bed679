// sv_window_readback.h - X windows for the native tests of the engine and the scene: a window of
// a given depth, and the pixels a window shows on the screen.
#pragma once

#include <cstdint>
#include <vector>

typedef struct _XDisplay Display;

namespace svtest {

// A mapped window at the top-left of the screen, of the screen's default visual (depth 24) or of
// a 32-bit ARGB visual, as xscreensaver may hand one over; 0 when the server has no such visual.
unsigned long MakeX11Window(Display* display, int width, int height, int depth);
// The same with a visual of the caller's choice (a Visual* of Xlib) of that depth.
unsigned long MakeX11WindowOfVisual(Display* display, int width, int height, void* visual,
                                    int depth);

// width x height pixels from the window's top-left, rows top first, R, G, B each; false when
// the window cannot be read (gone, or not viewable).
bool ReadX11Window(Display* display, unsigned long window, int width, int height,
                   std::vector<uint8_t>& rgb);

}  // namespace svtest
