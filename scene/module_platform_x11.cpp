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

bool ListMonitorViews(SceneWindow, std::vector<SceneView>&, int&, int&) { return false; }

bool HasDirect3D9() { return false; }
