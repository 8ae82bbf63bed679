// x_connection.h - the end of the X connection (the server gone, the session over). Xlib then
// calls its IO error handler, and no Xlib call may be made after it: the hack ends its scene
// without the display (log closed, music stopped) and exits with status 1.
#pragma once

#include <X11/Xlib.h>

// Called once when the connection is lost, before the process exits; makes no Xlib call.
typedef void (*ConnectionLostFn)();

// From now on a lost connection of this process (display's, or any other it opened) calls
// lost, says so on stderr and ends the process with status 1.
void WatchXConnection(Display* display, ConnectionLostFn lost);
