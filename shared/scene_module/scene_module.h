// scene_module.h - the contract between the saver program and its scene module (SVan.ssp):
// five plain-C entry points that the host binds by name, each returning a one-byte boolean.
//   PluginInit(window)         true: the scene runs in the saver window
//   PluginExecute()            true: a frame was presented
//   PluginDestroy(window)      always true; the argument is not used
//   PluginInitPreview(window)  true: the preview picture in the given pane is ready
//   PluginPreview()            true: painted
// On Linux one more: PluginSetSettings(settings) fills the module's settings store.
// Optional, for hosts that show more than a failure's number (a host binds them when present):
//   PluginLastError()          why the latest PluginInit failed, in words
//   PluginNoMusic(reason)      Linux: the host switched the music off; the log tells why
//   PluginDisplayLost()        Linux: the display is gone; the log is closed, the music stopped
#pragma once

#include "saver_settings.h"
#include "scene_window.h"

typedef bool (*SceneWindowProc)(SceneWindow window);
typedef bool (*SceneProc)();
// Linux: the host hands its settings to the module before PluginInit (the settings store there
// is the host's options, not a registry).
typedef void (*SceneSettingsProc)(const SaverSettings* settings);
// The module's text, valid until the next PluginInit; "" when the latest one did not fail.
typedef const char* (*SceneTextProc)();
// A text the host hands over (copied by the module); null or "" clears it.
typedef void (*SceneNoteProc)(const char* text);

// The exported names, as GetProcAddress looks them up.
#define SCENE_EXPORT_INIT "PluginInit"
#define SCENE_EXPORT_EXECUTE "PluginExecute"
#define SCENE_EXPORT_DESTROY "PluginDestroy"
#define SCENE_EXPORT_INIT_PREVIEW "PluginInitPreview"
#define SCENE_EXPORT_PREVIEW "PluginPreview"
#define SCENE_EXPORT_SET_SETTINGS "PluginSetSettings"  // Linux only
#define SCENE_EXPORT_LAST_ERROR "PluginLastError"      // optional
#define SCENE_EXPORT_NO_MUSIC "PluginNoMusic"          // Linux only, optional
#define SCENE_EXPORT_DISPLAY_LOST "PluginDisplayLost"  // Linux only, optional
