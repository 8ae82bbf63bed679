// x_connection_x11.cpp - Xlib's IO error handler (and, where libX11 has it, the exit handler of
// the hack's display) ending the hack without another call to the display.
#include "x_connection.h"

#include <unistd.h>

namespace {

ConnectionLostFn onLost = nullptr;

// _exit, not exit: the destructors of the modules' statics and the GL driver's exit handlers
// would talk to the connection that is gone.
[[noreturn]] void EndWithoutDisplay() {
  if (ConnectionLostFn lost = onLost) {
    onLost = nullptr;  // once, also if the scene's own end meets the lost connection again
    lost();
  }
  static const char kMessage[] = "starvane: the connection to the X server was lost\n";
  ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  (void)written;
  _exit(1);
}

// Xlib's default prints its message and exits, leaving the log open.
int OnIOError(Display*) { EndWithoutDisplay(); }

#if SV_HAVE_XSETIOERROREXITHANDLER
// Reached only where another handler replaced ours and returned.
void OnIOErrorExit(Display*, void*) { EndWithoutDisplay(); }
#endif

}  // namespace

void WatchXConnection(Display* display, ConnectionLostFn lost) {
  onLost = lost;
  XSetIOErrorHandler(OnIOError);
#if SV_HAVE_XSETIOERROREXITHANDLER
  if (display) XSetIOErrorExitHandler(display, OnIOErrorExit, nullptr);
#else
  (void)display;
#endif
}
