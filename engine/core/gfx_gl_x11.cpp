// gfx_gl_x11.cpp - the OpenGL back end's window system on Linux: GLX contexts on the caller's
// X window, glXSwapBuffers, swap control and entry points. No display mode is ever set: the
// window's size is the resolution, so full screen changes nothing on the display; the refresh
// rate is that of the monitor the window is on (XRandR).
//
// The context is made for the window's own visual. A window whose visual OpenGL cannot draw
// into with a double buffer and a depth buffer (xscreensaver may hand over a 32-bit window, or
// one without depth) gets a child window of its size with a visual that can, and the context
// draws there; input still reaches the caller's window, to which the child passes it on.
//
// The drawing surface (display, the caller's window, the drawable, child, colormap) and the
// context live in the engine record (hdc, hglrc).
#include "gfx_gl_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
// glx.h after Xlib.h; GLX_GLXEXT_PROTOTYPES stays off: extension entry points are looked up.
#include <GL/glx.h>

#include <cmath>
#include <cstring>

#include "gfx_backend.h"
#include "vl_engine.h"

namespace {

constexpr int kDepthBits = 16;

using SwapIntervalEXT = void (*)(Display*, GLXDrawable, int);
using SwapIntervalMESA = int (*)(unsigned int);

// Xlib reports a failed request (a window that has gone, a bad visual) to an error handler whose
// default ends the process. While the engine talks to the server it catches them instead; the
// caller's own handler is back when the scope ends.
int failedRequests = 0;
int CountError(Display*, XErrorEvent*) {
  ++failedRequests;
  return 0;
}

class CaughtErrors {
 public:
  explicit CaughtErrors(Display* display) : display_(display) {
    XSync(display_, False);
    failedRequests = 0;
    previous_ = XSetErrorHandler(CountError);
  }
  ~CaughtErrors() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  // Whether a request since the start failed (waits for the server's answers).
  bool Failed() {
    XSync(display_, False);
    return failedRequests != 0;
  }

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

// While the context is open, an X error about its own window (the window has gone: its owner
// destroyed it) costs the frame, not the process: GLX and Mesa ask the server about the window
// in any drawing call, and Xlib's default handler would end the process. Every other error goes
// on to the handler that was there before.
int (*hostErrorHandler)(Display*, XErrorEvent*) = nullptr;
int IgnoreErrorsOfTheSurface(Display* display, XErrorEvent* error) {
  const VL_DEVICE_CONTEXT& surface = vlEngine.hdc;
  if (display == surface.display && error->resourceid != 0 &&
      (error->resourceid == surface.drawable || error->resourceid == surface.child ||
       error->resourceid == surface.window))
    return 0;
  return hostErrorHandler ? hostErrorHandler(display, error) : 0;
}

void WatchTheSurface() { hostErrorHandler = XSetErrorHandler(IgnoreErrorsOfTheSurface); }

// The handler that was there before comes back, unless the host has set one of its own since.
void StopWatchingTheSurface() {
  int (*current)(Display*, XErrorEvent*) = XSetErrorHandler(hostErrorHandler);
  if (current != IgnoreErrorsOfTheSurface) XSetErrorHandler(current);
  hostErrorHandler = nullptr;
}

// A visual OpenGL draws into as the device needs it: RGBA, double-buffered, with a depth buffer
// (16 bits at least) and at least the asked-for colour bits (24 for a request of 32: alpha is
// not needed in the window).
bool IsSuitable(Display* display, XVisualInfo* visual, uint16_t bitsPerPixel) {
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) return false;
  int value = 0;
  auto has = [&](int attribute, int atLeast) {
    return glXGetConfig(display, visual, attribute, &value) == 0 && value >= atLeast;
  };
  const int colourBits = bitsPerPixel >= 24 ? 8 : 5;
  return has(GLX_USE_GL, 1) && has(GLX_RGBA, 1) && has(GLX_DOUBLEBUFFER, 1) &&
         has(GLX_DEPTH_SIZE, kDepthBits) && has(GLX_RED_SIZE, colourBits) &&
         has(GLX_GREEN_SIZE, colourBits) && has(GLX_BLUE_SIZE, colourBits);
}

XVisualInfo* VisualOfWindow(Display* display, const XWindowAttributes& attributes) {
  XVisualInfo wanted = {};
  wanted.visualid = XVisualIDFromVisual(attributes.visual);
  wanted.screen = XScreenNumberOfScreen(attributes.screen);
  int count = 0;
  return XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &wanted, &count);
}

XVisualInfo* ChooseVisual(Display* display, int screen, uint16_t bitsPerPixel) {
  const int colourBits = bitsPerPixel >= 24 ? 8 : 5;
  int attributes[] = {GLX_RGBA,       GLX_DOUBLEBUFFER, GLX_RED_SIZE,  colourBits,
                      GLX_GREEN_SIZE, colourBits,       GLX_BLUE_SIZE, colourBits,
                      GLX_DEPTH_SIZE, kDepthBits,       None};
  return glXChooseVisual(display, screen, attributes);
}

// A child window over the whole parent, in a visual OpenGL can use. Events the child does not
// select go on to the parent, so the caller's window still gets the keys and the mouse.
bool MakeChild(VL_DEVICE_CONTEXT& surface, Window parent, const XWindowAttributes& attributes,
               XVisualInfo* visual) {
  Display* display = surface.display;
  surface.colormap = XCreateColormap(display, parent, visual->visual, AllocNone);
  XSetWindowAttributes set = {};
  set.colormap = surface.colormap;
  set.background_pixel = 0;
  set.border_pixel = 0;
  const unsigned long mask = CWColormap | CWBackPixel | CWBorderPixel;
  surface.child = XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(attributes.width),
                                static_cast<unsigned>(attributes.height), 0, visual->depth,
                                InputOutput, visual->visual, mask, &set);
  if (!surface.child) return false;
  XMapWindow(display, surface.child);
  surface.drawable = surface.child;
  return true;
}

// Whether the server and the client library both offer a GLX extension.
bool HasExtension(Display* display, const char* name) {
  const char* list = glXQueryExtensionsString(display, DefaultScreen(display));
  if (!list) return false;
  const size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name))
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  return false;
}

// Set when CheckSurface found the window gone: the context no longer draws into it.
bool surfaceGone = false;

void ForgetSurface() {
  vlEngine.hdc = VL_DEVICE_CONTEXT{};
  surfaceGone = false;
}

}  // namespace

namespace {

// The frames a second of a mode, as its timings give them; 0 when they give none (Xvfb's one
// mode has no dot clock).
double ModeRate(const XRRModeInfo& mode) {
  double lines = mode.vTotal;
  if (mode.modeFlags & RR_DoubleScan) lines *= 2;
  if (mode.modeFlags & RR_Interlace) lines /= 2;
  if (mode.dotClock == 0 || mode.hTotal == 0 || lines <= 0) return 0;
  return static_cast<double>(mode.dotClock) / (mode.hTotal * lines);
}

// The refresh rate, in whole Hz, of the monitor that shows the window's centre (else of the
// primary output, else of the first lit one); 0 when XRandR (1.2 or later) tells none.
int RefreshRateOfWindow(Display* display, Window window) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
      !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 2))
    return 0;
  CaughtErrors errors(display);
  XWindowAttributes attributes = {};
  if (!XGetWindowAttributes(display, window, &attributes) || errors.Failed()) return 0;
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, attributes.root, attributes.width / 2,
                        attributes.height / 2, &x, &y, &child);
  XRRScreenResources* screen = XRRGetScreenResourcesCurrent(display, attributes.root);
  if (!screen || errors.Failed()) {
    if (screen) XRRFreeScreenResources(screen);
    return 0;
  }
  RRCrtc primary = 0;
  if (const RROutput output = XRRGetOutputPrimary(display, attributes.root)) {
    if (XRROutputInfo* info = XRRGetOutputInfo(display, screen, output)) {
      primary = info->crtc;
      XRRFreeOutputInfo(info);
    }
  }
  double underCentre = 0, ofPrimary = 0, first = 0;
  for (int i = 0; i < screen->ncrtc; ++i) {
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, screen, screen->crtcs[i]);
    if (!crtc) continue;
    double rate = 0;
    for (int m = 0; crtc->mode != 0 && m < screen->nmode; ++m)
      if (screen->modes[m].id == crtc->mode) rate = ModeRate(screen->modes[m]);
    if (rate > 0) {
      if (first == 0) first = rate;
      if (screen->crtcs[i] == primary) ofPrimary = rate;
      if (underCentre == 0 && x >= crtc->x && y >= crtc->y &&
          x < crtc->x + static_cast<int>(crtc->width) &&
          y < crtc->y + static_cast<int>(crtc->height))
        underCentre = rate;
    }
    XRRFreeCrtcInfo(crtc);
  }
  XRRFreeScreenResources(screen);
  const double rate = underCentre > 0 ? underCentre : ofPrimary > 0 ? ofPrimary : first;
  return static_cast<int>(std::lround(rate));
}

// The rate of the window VL_PresetWindow named, asked once per naming: the start-up's search
// asks about up to a hundred rates.
int PresetWindowRate() {
  static unsigned askedSerial = 0;
  static int rate = 0;
  if (askedSerial != vl::PresetWindowSerial()) {
    askedSerial = vl::PresetWindowSerial();
    const VL_WINDOW window = vl::PresetWindow();
    rate = window.display && window.window ? RefreshRateOfWindow(window.display, window.window) : 0;
  }
  return rate;
}

}  // namespace

// Nothing to keep: the display is never switched.
void gl_window::SaveDesktopMode() { vlEngine.desktopMode = VL_DISPLAY_MODE{}; }

// The one mode is the window's own size at the refresh rate of its monitor (where XRandR tells
// one), or at 0, the display's own rate, which is always offered: a monitor whose rate the
// start-up's search does not reach (above 99 Hz) still opens. Any size is offered as a window of
// that size, in 24 or 32 bits.
bool gl_window::IsModeOffered(uint16_t width, uint16_t height, uint16_t bitsPerPixel,
                              uint16_t refreshRate) {
  if (width == 0 || height == 0) return false;
  if (refreshRate != 0 && refreshRate != PresetWindowRate()) return false;
  if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
  vlEngine.displayMode = VL_DISPLAY_MODE{width, height, bitsPerPixel, refreshRate};
  return true;
}

bool gl_window::EnterFullScreen() { return true; }
void gl_window::LeaveFullScreen() {}

namespace {

// The surface and the context, with every X error of the way caught (see CreateContext).
uint32_t MakeContext(const VL_WINDOW& window, uint16_t bitsPerPixel) {
  Display* display = window.display;
  VL_DEVICE_CONTEXT& surface = vlEngine.hdc;
  surface = VL_DEVICE_CONTEXT{display, window.window, window.window, 0, 0};

  CaughtErrors errors(display);
  XWindowAttributes attributes = {};
  if (!XGetWindowAttributes(display, window.window, &attributes) || errors.Failed())
    return VL_ERR_DESCRIBE_PIXEL_FORMAT;

  // A 32-bit window has an alpha channel that a compositor would show through: the frame's
  // alpha is no transparency, so such a window is drawn through a child too.
  XVisualInfo* visual = VisualOfWindow(display, attributes);
  if (!visual || attributes.depth > 24 || !IsSuitable(display, visual, bitsPerPixel)) {
    if (visual) XFree(visual);
    visual = ChooseVisual(display, XScreenNumberOfScreen(attributes.screen), bitsPerPixel);
    if (!visual) return VL_ERR_SET_PIXEL_FORMAT;
    if (!MakeChild(surface, window.window, attributes, visual) || errors.Failed()) {
      XFree(visual);
      return VL_ERR_SET_PIXEL_FORMAT;
    }
  }

  vlEngine.hglrc = glXCreateContext(display, visual, nullptr, True);
  XFree(visual);
  if (!vlEngine.hglrc || errors.Failed()) return VL_ERR_SET_PIXEL_FORMAT;
  if (!glXMakeCurrent(display, surface.drawable, vlEngine.hglrc) || errors.Failed())
    return VL_ERR_SET_PIXEL_FORMAT;
  return VL_OK;
}

}  // namespace

// VL_ERR_DESCRIBE_PIXEL_FORMAT: the window cannot be asked for its visual (no connection, or a
// window that has gone). VL_ERR_SET_PIXEL_FORMAT: no visual OpenGL can draw into, or no context
// for it. The surface stays taken until DestroyContext.
uint32_t gl_window::CreateContext(const VL_WINDOW& window, uint16_t bitsPerPixel, bool) {
  if (!window.display || !window.window) return VL_ERR_DESCRIBE_PIXEL_FORMAT;
  const uint32_t made = MakeContext(window, bitsPerPixel);
  if (made == VL_OK) WatchTheSurface();
  return made;
}

// The window given to Init may have gone already: what it held goes with it, without a word.
void gl_window::DestroyContext(const VL_WINDOW&) {
  VL_DEVICE_CONTEXT& surface = vlEngine.hdc;
  Display* display = surface.display;
  if (!display) {
    vlEngine.hglrc = nullptr;
    return;
  }
  {
    CaughtErrors errors(display);
    if (vlEngine.hglrc) {
      glXMakeCurrent(display, None, nullptr);
      glXDestroyContext(display, vlEngine.hglrc);
      vlEngine.hglrc = nullptr;
    }
    if (surface.child) XDestroyWindow(display, surface.child);
    if (surface.colormap) XFreeColormap(display, surface.colormap);
  }
  if (hostErrorHandler) StopWatchingTheSurface();
  ForgetSurface();
}

bool gl_window::HasContext() { return vlEngine.hglrc != nullptr; }

bool gl_window::MakeCurrent() {
  const VL_DEVICE_CONTEXT& surface = vlEngine.hdc;
  return vlEngine.hglrc && !surfaceGone &&
         glXMakeCurrent(surface.display, surface.drawable, vlEngine.hglrc) == True;
}

void* gl_window::CurrentContext() { return glXGetCurrentContext(); }

// A window that has gone fails the swap with an X error about it: the frame is lost, the
// process is not (IgnoreErrorsOfTheSurface); the window's owner ends the run.
void gl_window::SwapBuffers() {
  const VL_DEVICE_CONTEXT& surface = vlEngine.hdc;
  if (surface.display && surface.drawable && !surfaceGone)
    glXSwapBuffers(surface.display, surface.drawable);
}

// One request to the server a frame. Mesa's software path must not meet a window that has
// gone: the size it then asks for fails, and it presented a buffer of that failed size (read
// past its end). The request's own error about the window is one IgnoreErrorsOfTheSurface
// lets pass.
void gl_window::CheckSurface() {
  const VL_DEVICE_CONTEXT& surface = vlEngine.hdc;
  if (!surface.display || !surface.drawable || !vlEngine.hglrc || surfaceGone) return;
  Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (XGetGeometry(surface.display, surface.drawable, &root, &x, &y, &width, &height, &border,
                   &depth))
    return;
  surfaceGone = true;
  glXMakeCurrent(surface.display, None, nullptr);
}

// A child window made for the context covers its parent at any size; a context on the window
// itself follows it by itself (GLX asks the window's size at each frame).
void gl_window::ResizeSurface(uint16_t width, uint16_t height) {
  const VL_DEVICE_CONTEXT& surface = vlEngine.hdc;
  if (!surface.display || !surface.child || surfaceGone || width == 0 || height == 0) return;
  CaughtErrors errors(surface.display);
  XResizeWindow(surface.display, surface.child, width, height);
}

// GLX_EXT_swap_control sets the interval of the drawable, GLX_MESA_swap_control that of the
// current context's drawable; false when the system offers neither.
bool gl_window::SetSwapInterval(int frames) {
  const VL_DEVICE_CONTEXT& surface = vlEngine.hdc;
  if (!surface.display || !vlEngine.hglrc || frames < 0) return false;
  if (HasExtension(surface.display, "GLX_EXT_swap_control")) {
    const auto setInterval = reinterpret_cast<SwapIntervalEXT>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
    if (setInterval) {
      CaughtErrors errors(surface.display);
      setInterval(surface.display, surface.drawable, frames);
      return !errors.Failed();
    }
  }
  if (HasExtension(surface.display, "GLX_MESA_swap_control")) {
    const auto setInterval = reinterpret_cast<SwapIntervalMESA>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
    if (setInterval) return setInterval(static_cast<unsigned>(frames)) == 0;
  }
  return false;
}

// glXGetProcAddress answers for any name; only an extension the context lists is really there,
// which the callers check in the extension string first.
void* gl_window::GetProcAddress(const char* name) {
  return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}
