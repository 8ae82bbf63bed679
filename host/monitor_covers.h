// Black windows over every monitor but the primary one while the saver runs, so that no part of
// the desktop stays visible. Input on them counts as input on the saver window.
#pragma once
#include <windows.h>

// Covers every monitor that does not overlap saverWindow (the primary screen, or the whole
// desktop as it was when the saver started) with a top-most black window owned by saverWindow;
// covers made before are removed first (a display change re-covers). Mouse, button and key messages
// on a cover are passed to saverWindow, mouse positions in its client coordinates. Returns the
// number of covers made.
int CoverOtherMonitors(HINSTANCE instance, HWND saverWindow);

// Removes every cover.
void RemoveMonitorCovers();
