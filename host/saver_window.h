// The saver's window (full-screen popup, or a child of the preview pane) and its frame loop.
#pragma once
#include <windows.h>

#include "module_binding.h"

// Runs saver mode (parent 0, preview false) or preview mode (parent = the pane) until the window
// is gone. Returns 0 after a normal end, -1 when the class or the scene's start-up failed, -2 when
// the window could not be created.
int RunSaverWindow(HINSTANCE instance, const SceneModule& scene, HWND parent, bool preview);
