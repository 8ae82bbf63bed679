// window_x11.cpp - CVL_WINDOW on Linux: an application window on an X display, for programs
// that have no host of their own. The "instance" is the X connection (null: CreateApp opens the
// display named by $DISPLAY and Destroy closes it again); the "class" is the events the window
// selects. The caller reads the events, destroys the window (XDestroyWindow) and then calls
// Destroy.
#include "vl_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <time.h>

#include <cstdio>

namespace {

constexpr long kDefaultEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                PointerMotionMask | ExposureMask | StructureNotifyMask;

// Whether CreateApp opened the connection itself (Destroy then closes it).
Display* ownConnection = nullptr;

void SleepMilliseconds(long ms) {
  timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

// Asks the window manager for a state (_NET_WM_STATE) before the window is mapped.
void AddWindowState(Display* display, Window window, const char* state) {
  const Atom property = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom value = XInternAtom(display, state, False);
  XChangeProperty(display, window, property, XA_ATOM, 32, PropModeAppend,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

// An empty cursor: a full-screen saver shows none.
void HideCursor(Display* display, Window window) {
  static const char empty[1] = {0};
  const Pixmap blank = XCreateBitmapFromData(display, window, empty, 1, 1);
  XColor black = {};
  const Cursor cursor = XCreatePixmapCursor(display, blank, blank, &black, &black, 0, 0);
  XDefineCursor(display, window, cursor);
  XFreeCursor(display, cursor);
  XFreePixmap(display, blank);
}

}  // namespace

CVL_WINDOW::CVL_WINDOW() : name{}, windowClass{kDefaultEvents}, instance(nullptr), window{} {}

CVL_WINDOW::~CVL_WINDOW() {}

uint32_t CVL_WINDOW::CreateApp(const char* appName, VL_INSTANCE appInstance, bool fullScreen,
                               const RECT& placement) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  std::snprintf(name, sizeof name, "%s", appName ? appName : "");
  Display* display = appInstance;
  if (!display) {
    display = XOpenDisplay(nullptr);
    if (!display) return VL_ERR_REGISTER_CLASS;  // no display to make a window on
    ownConnection = display;
  }
  instance = display;

  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes = {};
  attributes.background_pixel = BlackPixel(display, screen);
  attributes.event_mask = windowClass.eventMask;
  const int width = placement.right > 0 ? placement.right : 1;
  const int height = placement.bottom > 0 ? placement.bottom : 1;
  const Window created =
      XCreateWindow(display, RootWindow(display, screen), placement.left, placement.top,
                    static_cast<unsigned>(width), static_cast<unsigned>(height), 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  if (!created) {
    Destroy();
    return VL_ERR_CREATE_WINDOW;
  }
  window = VL_WINDOW{display, created};
  XStoreName(display, created, name);
  // The window manager keeps the asked-for place and size.
  XSizeHints hints = {};
  hints.flags = USPosition | USSize;
  hints.x = placement.left;
  hints.y = placement.top;
  hints.width = width;
  hints.height = height;
  XSetWMNormalHints(display, created, &hints);
  AddWindowState(display, created, "_NET_WM_STATE_ABOVE");  // top-most in both cases
  if (fullScreen) {
    AddWindowState(display, created, "_NET_WM_STATE_FULLSCREEN");
    HideCursor(display, created);
  }
  XMapRaised(display, created);
  XSync(display, False);
  SleepMilliseconds(100);
  return VL_OK;
}

void CVL_WINDOW::Destroy() {
  if (ownConnection && ownConnection == instance) {
    XCloseDisplay(ownConnection);
    ownConnection = nullptr;
  }
  instance = nullptr;
}
