// The saver's window (full-screen popup, or a child of the preview pane) and its frame loop.
#pragma once
#include <windows.h>

#include "module_binding.h"

// Runs saver mode (parent 0, preview false) or preview mode (parent = the pane) until the window
// is gone. In saver mode with everyMonitor (the setting iAll) and several monitors, the window
// lies across the whole desktop and the scene draws a view on each monitor; otherwise it covers
// the primary monitor and the others are covered in black. Returns 0 after a normal end, -1
// when the class or the scene's start-up failed, -2 when the window could not be created.
int RunSaverWindow(HINSTANCE instance, const SceneModule& scene, HWND parent, bool preview,
                   bool everyMonitor);
