// vl_window.h - CVL_WINDOW: the application window of a program that has no host of its own.
// Windows: the caller sets windowClass.lpfnWndProc before CreateApp, runs the message loop,
// destroys the window and then calls Destroy. Linux (window_x11.cpp): the instance is the X
// connection (null: CreateApp opens $DISPLAY, Destroy closes it), windowClass.eventMask the
// events the window selects; the caller reads them, destroys the window and calls Destroy.
// The window's handle goes to CVL_GFX::Init.
#pragma once

#include "vl_engine.h"

class VELO_API CVL_WINDOW {
 public:
  char name[128];               // class name and title; longer names are cut to 127 characters
  VL_WINDOW_CLASS windowClass;  // registered by CreateApp; the caller may set members before it
  VL_INSTANCE instance;
  VL_WINDOW window;

  CVL_WINDOW();
  CVL_WINDOW(const CVL_WINDOW&) = default;
  CVL_WINDOW& operator=(const CVL_WINDOW&) = default;
  virtual ~CVL_WINDOW();

  // Registers the class, creates and shows a top-most window: a borderless popup for full
  // screen (cursor hidden), else an overlapped window. placement is read as left = x,
  // top = y, right = width, bottom = height. Returns 0, VL_ERR_NOT_INITIALISED,
  // VL_ERR_REGISTER_CLASS or VL_ERR_CREATE_WINDOW; takes at least 100 ms.
  uint32_t CreateApp(const char* name, VL_INSTANCE instance, bool fullScreen,
                     const RECT& placement);
  // Unregisters the class (the window must be destroyed first).
  void Destroy();
};
