// stop_signals.h - SIGTERM, SIGINT and SIGHUP become a stop request that the frame loop sees
// between frames: the scene is always shut down through its own destroy path.
#pragma once

// Installs the handlers (once). False when the wake-up pipe cannot be made.
bool InstallStopSignals();
// True once one of the signals arrived.
bool StopRequested();
// A file descriptor that becomes readable when a stop is requested (for poll).
int StopWakeFd();
