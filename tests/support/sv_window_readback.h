// sv_window_readback.h - the pixels an X window shows on the screen, for the native tests of the
// engine and the scene.
#pragma once

#include <cstdint>
#include <vector>

typedef struct _XDisplay Display;

namespace svtest {

// width x height pixels from the window's top-left, rows top first, R, G, B each; false when
// the window cannot be read (gone, or not viewable).
bool ReadX11Window(Display* display, unsigned long window, int width, int height,
                   std::vector<uint8_t>& rgb);

}  // namespace svtest
