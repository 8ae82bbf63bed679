// module_platform_x11.cpp - the scene module's system calls on Linux (X11).
#include "module_platform.h"

#include <X11/Xlib.h>

VL_WINDOW EngineWindow(SceneWindow window) { return VL_WINDOW{window.display, window.window}; }

namespace {
// Xlib's default error handler ends the process: a window that has gone is an answer here.
bool requestFailed = false;
int NoteError(Display*, XErrorEvent*) {
  requestFailed = true;
  return 0;
}

// The same for the frame's question, without a round trip of its own: only an error about the
// window asked is the answer, any other goes on to the handler that was there.
unsigned long askedWindow = 0;
int (*handlerBefore)(Display*, XErrorEvent*) = nullptr;
int NoteErrorOfWindow(Display* display, XErrorEvent* error) {
  if (error->resourceid == askedWindow) {
    requestFailed = true;
    return 0;
  }
  return handlerBefore ? handlerBefore(display, error) : 0;
}
}  // namespace

// A window that cannot be asked (gone, or no connection) has no size: the device then fails
// to open on it and the log says so.
void ChooseSceneResolution(const SaverSettings&, SceneWindow window, int& width, int& height) {
  width = height = 0;
  if (!window.display || !window.window) return;
  XSync(window.display, False);
  requestFailed = false;
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteError);
  XWindowAttributes attributes = {};
  const bool asked = XGetWindowAttributes(window.display, window.window, &attributes) != 0;
  XSync(window.display, False);
  XSetErrorHandler(previous);
  if (!asked || requestFailed) return;
  width = attributes.width;
  height = attributes.height;
}

// One round trip a frame (XGetGeometry waits for its answer, and for an error about it).
bool SceneWindowSize(SceneWindow window, int& width, int& height) {
  if (!window.display || !window.window) return false;
  requestFailed = false;
  askedWindow = window.window;
  handlerBefore = XSetErrorHandler(NoteErrorOfWindow);
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  const bool asked =
      XGetGeometry(window.display, window.window, &root, &x, &y, &w, &h, &border, &depth) != 0;
  XSetErrorHandler(handlerBefore);
  handlerBefore = nullptr;
  if (!asked || requestFailed || w == 0 || h == 0) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool ListMonitorViews(SceneWindow, std::vector<SceneView>&, int&, int&) { return false; }

bool HasDirect3D9() { return false; }
