// scene_module.h - the contract between the saver program and its scene module (SVan.ssp):
// five plain-C entry points that the host binds by name, each returning a one-byte boolean.
//   PluginInit(window)         true: the scene runs in the saver window
//   PluginExecute()            true: a frame was presented
//   PluginDestroy(window)      always true; the argument is not used
//   PluginInitPreview(window)  true: the preview picture in the given pane is ready
//   PluginPreview()            true: painted
// On Linux two more: PluginSetSettings(settings) fills the module's settings store, and
// PluginSetStopCheck(check) names the host's stop request, which PluginInit asks between its
// steps.
#pragma once

#include "saver_settings.h"
#include "scene_window.h"

typedef bool (*SceneWindowProc)(SceneWindow window);
typedef bool (*SceneProc)();
// Linux: the host hands its settings to the module before PluginInit (the settings store there
// is the host's options, not a registry).
typedef void (*SceneSettingsProc)(const SaverSettings* settings);
// Linux: the host's stop request (a signal that came), asked by PluginInit between the steps of
// the start-up: true ends it early (PluginInit then returns false; PluginDestroy closes what was
// opened), so that a stop is answered at once at any moment.
typedef bool (*SceneStopCheck)();
typedef void (*SceneStopCheckProc)(SceneStopCheck check);

// The exported names, as GetProcAddress looks them up.
#define SCENE_EXPORT_INIT "PluginInit"
#define SCENE_EXPORT_EXECUTE "PluginExecute"
#define SCENE_EXPORT_DESTROY "PluginDestroy"
#define SCENE_EXPORT_INIT_PREVIEW "PluginInitPreview"
#define SCENE_EXPORT_PREVIEW "PluginPreview"
#define SCENE_EXPORT_SET_SETTINGS "PluginSetSettings"     // Linux only
#define SCENE_EXPORT_SET_STOP_CHECK "PluginSetStopCheck"  // Linux only
