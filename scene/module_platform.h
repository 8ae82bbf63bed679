// module_platform.h - what the scene module's engine-facing files ask of the system: the
// engine's form of the host's window, and the size the scene draws at.
// module_platform_win32.cpp and module_platform_x11.cpp implement them.
#pragma once

#include <VELO.h>

#include <vector>

#include "frame_renderer.h"
#include "saver_settings.h"
#include "scene_window.h"

// The host's window as the engine takes it.
VL_WINDOW EngineWindow(SceneWindow window);

// The resolution of the scene. Windows: the primary screen's size when iDef is 0, else entry
// iRes of the standard or the wide list (the display is switched to it). Linux: the window's
// own size whatever the settings say, since no display mode is ever set there.
void ChooseSceneResolution(const SaverSettings& settings, SceneWindow window, int& width,
                           int& height);

// The window's size now, for a scene that follows its window; false where the scene keeps the
// size it started at. Windows: always false (the saver's window covers the screen at the mode
// it set). Linux: the window may be resized under the scene (the settings program's pane, the
// root window after a change of the screen's size); false when it cannot be asked (gone).
bool SceneWindowSize(SceneWindow window, int& width, int& height);

// Whether the host asked the scene to stop while it starts. Windows: never (the saver's window
// closes after the start-up). Linux: the stop check the hack named (PluginSetStopCheck).
bool HostAskedToStop();
// The monitors the window lies across, each as its part of the window, the primary first, and
// the window's size; false when it covers one monitor only (then nothing is filled). Windows:
// the monitors of the desktop (the host makes the window across all of them when the settings
// ask for every monitor). Linux: always false (one hack runs per monitor there).
bool ListMonitorViews(SceneWindow window, std::vector<SceneView>& views, int& width, int& height);

// Whether this build has the Direct3D 9 back end (iMod 0 asks for it).
bool HasDirect3D9();
