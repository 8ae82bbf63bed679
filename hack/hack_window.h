// hack_window.h - the X window the hack draws on: the daemon's window, a given window (the
// settings program's preview), the root window, or one of its own; and the events that end
// the hack (the window destroyed; in a window of its own a key or the close button).
#pragma once
#include <X11/Xlib.h>

#include <string>

#include "hack_options.h"

struct HackWindow {
  Display* display = nullptr;
  Window window = 0;
  bool own = false;  // made by the hack: destroyed by it at the end
  int width = 0, height = 0;
  Atom deleteWindow = 0;  // WM_DELETE_WINDOW of a window of its own
  bool gone = false;      // destroyed under the hack
};

// Opens the display and finds or makes the window. False with a message in error.
bool OpenHackWindow(const HackOptions& options, HackWindow& w, std::string& error);
// Handles every waiting event; true when the hack should end.
bool HandleWindowEvents(HackWindow& w);
// Destroys a window of its own and closes the display.
void CloseHackWindow(HackWindow& w);
