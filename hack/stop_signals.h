// stop_signals.h - SIGTERM, SIGINT and SIGHUP become a stop request that the frame loop sees
// between frames: the scene is always shut down through its own destroy path.
#pragma once

// Installs the handlers (once). False when the wake-up pipe cannot be made. Until
// SceneStarting is called a stop signal ends the process at once: nothing is open yet that
// needs closing (the X server removes a window of a connection that ends, the kernel the lock).
bool InstallStopSignals();
// From here on a stop signal is a request that the scene's start-up (through its stop check)
// and the frame loop answer through the scene's destroy path.
void SceneStarting();
// True once one of the signals arrived.
bool StopRequested();
// A file descriptor that becomes readable when a stop is requested (for poll).
int StopWakeFd();
