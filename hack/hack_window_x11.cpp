// hack_window_x11.cpp - the hack's window on Xlib.
#include "hack_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <stdio.h>

namespace {

// The size of a window of its own when it does not cover the screen.
constexpr int kOwnWidth = 1024;
constexpr int kOwnHeight = 768;

// X errors of any connection of the process (the scene's GLX one too) are reported and
// survived: a window destroyed under a drawing call must end the hack through its destroy
// path, not through Xlib's default handler, which exits.
int g_lastError = 0;
int ReportXError(Display* display, XErrorEvent* e) {
  g_lastError = e->error_code;
  char text[128] = {};
  XGetErrorText(display, e->error_code, text, sizeof(text));
  fprintf(stderr, "starvane: X error: %s (request %d, resource 0x%lx)\n", text, e->request_code,
          e->resourceid);
  return 0;
}

bool WindowExists(Display* display, Window window, XWindowAttributes& attrs) {
  g_lastError = 0;
  const Status ok = XGetWindowAttributes(display, window, &attrs);
  XSync(display, False);
  return ok && g_lastError == 0;
}

// Covers the screen (a window manager is asked to keep it so) with no pointer over the sky.
void MakeFullScreen(Display* display, Window window) {
  Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&full), 1);
  const char empty[1] = {0};
  Pixmap blank = XCreateBitmapFromData(display, window, empty, 1, 1);
  XColor black = {};
  Cursor none = XCreatePixmapCursor(display, blank, blank, &black, &black, 0, 0);
  XDefineCursor(display, window, none);
  XFreeCursor(display, none);
  XFreePixmap(display, blank);
}

Window MakeOwnWindow(HackWindow& w, bool fullscreen) {
  Display* d = w.display;
  const int screen = DefaultScreen(d);
  const int width = fullscreen ? DisplayWidth(d, screen) : kOwnWidth;
  const int height = fullscreen ? DisplayHeight(d, screen) : kOwnHeight;
  XSetWindowAttributes attrs = {};
  attrs.background_pixel = BlackPixel(d, screen);
  attrs.event_mask = KeyPressMask | StructureNotifyMask | ExposureMask;
  Window window = XCreateWindow(d, RootWindow(d, screen), 0, 0, width, height, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attrs);
  XStoreName(d, window, "Starvane");
  XClassHint hint = {const_cast<char*>("starvane"), const_cast<char*>("Starvane")};
  XSetClassHint(d, window, &hint);
  w.deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, window, &w.deleteWindow, 1);
  if (fullscreen) MakeFullScreen(d, window);
  XMapRaised(d, window);
  // Drawing starts once the window is on the screen.
  XEvent e;
  do XWindowEvent(d, window, StructureNotifyMask, &e);
  while (e.type != MapNotify);
  return window;
}

}  // namespace

bool OpenHackWindow(const HackOptions& options, HackWindow& w, std::string& error) {
  XSetErrorHandler(ReportXError);
  w.display = XOpenDisplay(options.display.empty() ? nullptr : options.display.c_str());
  if (!w.display) {
    error = "cannot open the display \"" +
            std::string(options.display.empty() ? XDisplayName(nullptr) : options.display) + "\"";
    return false;
  }
  Display* d = w.display;
  switch (options.window) {
    case WindowChoice::Own:
      w.window = MakeOwnWindow(w, options.fullscreen);
      w.own = true;
      break;
    case WindowChoice::Root:
      w.window = options.windowId ? options.windowId : DefaultRootWindow(d);
      break;
    case WindowChoice::Given:
    case WindowChoice::Inherited:
      w.window = options.windowId;
      break;
  }
  XWindowAttributes attrs;
  if (!WindowExists(d, w.window, attrs)) {
    char id[32];
    snprintf(id, sizeof(id), "0x%lx", static_cast<unsigned long>(w.window));
    error = std::string("no window ") + id + " on the display";
    XCloseDisplay(d);
    w.display = nullptr;
    return false;
  }
  w.width = attrs.width;
  w.height = attrs.height;
  if (!w.own) {
    // Someone else's window: only its destruction and size are ours to watch; input belongs
    // to the daemon or the settings program.
    XSelectInput(d, w.window, StructureNotifyMask);
  }
  XSync(d, False);
  return true;
}

bool HandleWindowEvents(HackWindow& w) {
  bool end = false;
  while (XPending(w.display) > 0) {
    XEvent e;
    XNextEvent(w.display, &e);
    switch (e.type) {
      case DestroyNotify:
        if (e.xdestroywindow.window == w.window) {
          w.gone = true;
          end = true;
        }
        break;
      case ConfigureNotify:
        if (e.xconfigure.window == w.window) {
          w.width = e.xconfigure.width;
          w.height = e.xconfigure.height;
        }
        break;
      case KeyPress:
        if (w.own) end = true;
        break;
      case ClientMessage:
        if (w.own && static_cast<Atom>(e.xclient.data.l[0]) == w.deleteWindow) end = true;
        break;
      default:
        break;
    }
  }
  return end;
}

void CloseHackWindow(HackWindow& w) {
  if (!w.display) return;
  if (w.own && !w.gone) XDestroyWindow(w.display, w.window);
  XCloseDisplay(w.display);
  w.display = nullptr;
}
