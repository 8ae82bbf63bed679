// module_platform_x11.cpp - the scene module's system calls on Linux (X11).
#include "module_platform.h"

#include <X11/Xlib.h>

VL_WINDOW EngineWindow(SceneWindow window) { return VL_WINDOW{window.display, window.window}; }

// A window that cannot be asked (gone, or no connection) has no size: the device then fails
// to open on it and the log says so.
void ChooseSceneResolution(const SaverSettings&, SceneWindow window, int& width, int& height) {
  width = height = 0;
  XWindowAttributes attributes;
  if (!window.display || !window.window ||
      !XGetWindowAttributes(window.display, window.window, &attributes))
    return;
  width = attributes.width;
  height = attributes.height;
}

bool HasDirect3D9() { return false; }
