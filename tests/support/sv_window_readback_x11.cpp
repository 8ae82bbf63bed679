// sv_window_readback_x11.cpp - test windows of a given depth, and what an X window shows, read
// from the server (XGetImage): the picture a user sees, whoever drew it.
#include "sv_window_readback.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace svtest {

namespace {
// The byte of one colour channel of a pixel value, for a visual's channel mask.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
  // A zero mask has no set bit, so the search for the lowest one below would never end.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  unsigned long value = (pixel & mask) >> shift;
  unsigned long top = mask >> shift;
  // Stretches the channel's own range to 0..255. For mask 0xF800 the shift is 11 and top is 31, so
  // a value of 16 becomes 16 * 255 / 31 = 131 and 31 becomes 255; an 8-bit channel comes out
  // unchanged.
  return static_cast<uint8_t>(value * 255 / top);
}
}  // namespace

unsigned long MakeX11Window(Display* display, int width, int height, int depth) {
  const int screen = DefaultScreen(display);
  XVisualInfo visual = {};
  if (depth == 32) {
    if (!XMatchVisualInfo(display, screen, 32, TrueColor, &visual)) return 0;
  } else {
    // Any depth other than 32 ends here, and the screen's real default depth is passed on, because
    // a window's depth must be one its visual supports.
    visual.visual = DefaultVisual(display, screen);
    visual.depth = DefaultDepth(display, screen);
  }
  return MakeX11WindowOfVisual(display, width, height, visual.visual, visual.depth);
}

unsigned long MakeX11WindowOfVisual(Display* display, int width, int height, void* visual,
                                    int depth) {
  const int screen = DefaultScreen(display);
  Visual* chosen = static_cast<Visual*>(visual);
  XSetWindowAttributes attributes = {};
  // The colormap has to be made for the same visual as the window; one inherited from a root
  // window of another visual makes the creation fail with BadMatch.
  attributes.colormap = XCreateColormap(display, RootWindow(display, screen), chosen, AllocNone);
  attributes.event_mask = KeyPressMask | StructureNotifyMask;
  // The border pixel is set, to 0, although the border is 0 wide: by default it is copied from the
  // parent, which is an error when the depths differ, as with a 32-bit window on a 24-bit root.
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), 0, depth, InputOutput, chosen,
                    CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &attributes);
  XMapWindow(display, window);
  // Waits until the server has processed the creation and the map request, not just until they are
  // sent.
  XSync(display, False);
  return window;
}

bool ReadX11Window(Display* display, unsigned long window, int width, int height,
                   std::vector<uint8_t>& rgb) {
  rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  XSync(display, False);
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return false;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // XGetPixel already accounts for the image's byte order and bits per pixel, so the masks
      // apply to its result directly.
      const unsigned long pixel = XGetPixel(image, x, y);
      uint8_t* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      out[0] = Channel(pixel, image->red_mask);
      out[1] = Channel(pixel, image->green_mask);
      out[2] = Channel(pixel, image->blue_mask);
    }
  // Frees the pixel data along with the image structure.
  XDestroyImage(image);
  return true;
}

}  // namespace svtest
