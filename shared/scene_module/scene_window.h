// scene_window.h - the window handle that host and scene module pass each other: the one
// platform header of the contract.
//   Windows: the HWND of the saver window or the preview pane.
//   Linux:   the X11 connection and the window's id (xscreensaver's window, or the host's own).
#pragma once

#ifdef _WIN32
#include <windows.h>

typedef HWND SceneWindow;
#else
typedef struct _XDisplay Display;  // Xlib's own declaration, without Xlib's macros

struct SceneWindow {
  Display* display;
  unsigned long window;
};
#endif
