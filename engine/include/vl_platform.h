// vl_platform.h - the engine's one platform header: its export macro, and the types its public
// records and calls use for windows, display modes and OpenGL contexts on each system.
//   Windows: the Win32 types themselves (HWND, DEVMODEA, HDC, HGLRC, RECT), so the records keep
//            their layout byte for byte.
//   Linux:   an X11 Display/Window pair for a window; GLX for the context; no display modes
//            (the window's size is the resolution).
#pragma once

#include <cstdint>

// The export macro: VELO.dll exports its classes with __declspec(dllexport) and users import
// them; libVELO.so is built with hidden symbols and exports the same names by visibility. The
// portable parts also build as a static library of their own (VELO_STATIC): no decoration.
#if defined(VELO_STATIC)
#define VELO_API
#elif defined(_WIN32) && defined(VELO_BUILDING)
#define VELO_API __declspec(dllexport)
#elif defined(_WIN32)
#define VELO_API __declspec(dllimport)
#else
#define VELO_API __attribute__((visibility("default")))
#endif

#ifdef _WIN32
#include <windows.h>

typedef HWND VL_WINDOW;            // the window the device draws into
typedef DEVMODEA VL_DISPLAY_MODE;  // a display mode of the enumeration
typedef HDC VL_DEVICE_CONTEXT;     // what the OpenGL context draws through
typedef HGLRC VL_GL_CONTEXT;       // the OpenGL rendering context
typedef HINSTANCE VL_INSTANCE;     // the module that owns an application window
typedef WNDCLASSEXA VL_WINDOW_CLASS;
#define VL_NO_WINDOW nullptr

#else
// Xlib's own declarations, repeated so that users of the engine need not include Xlib.h (whose
// macros None, Bool, Status and Success would reach every file).
typedef struct _XDisplay Display;

// A window: the X connection and the window's id. The id of no window is 0.
struct VL_WINDOW {
  Display* display;
  unsigned long window;
  bool operator==(const VL_WINDOW& o) const { return display == o.display && window == o.window; }
  bool operator!=(const VL_WINDOW& o) const { return !(*this == o); }
};
#define VL_NO_WINDOW (VL_WINDOW{nullptr, 0})

// No mode is ever set on Linux: the one mode is the window's own size.
struct VL_DISPLAY_MODE {
  uint32_t width, height, bitsPerPixel, refreshRate;
};

// What the context draws into: the caller's window, or a child window of a visual that
// OpenGL can use when the caller's window has none (for example a 32-bit window without a
// depth buffer). `child` and `colormap` are 0 when the window is drawn into directly.
struct VL_DEVICE_CONTEXT {
  Display* display;
  unsigned long window;    // the caller's window
  unsigned long drawable;  // the window the context is made current on
  unsigned long child;     // the child window made for the context, 0 when none
  unsigned long colormap;  // the child's colormap, 0 when none
};

typedef struct __GLXcontextRec* VL_GL_CONTEXT;

// A rectangle as Win32 lays it out: four signed 32-bit sides.
struct RECT {
  int32_t left, top, right, bottom;
};

// An application window (CVL_WINDOW) on Linux: the connection is the "instance" (null: the
// display named by $DISPLAY), the class holds the events the window selects.
typedef Display* VL_INSTANCE;
struct VL_WINDOW_CLASS {
  long eventMask;
};
#endif
