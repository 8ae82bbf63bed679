// scene_module.h - the contract between the saver program and its scene module (SVan.ssp):
// five plain-C entry points that the host binds by name, each returning a one-byte boolean.
//   PluginInit(window)         true: the scene runs in the saver window
//   PluginExecute()            true: a frame was presented
//   PluginDestroy(window)      always true; the argument is not used
//   PluginInitPreview(window)  true: the preview picture in the given pane is ready
//   PluginPreview()            true: painted
#pragma once

#include <windows.h>

typedef bool (*SceneWindowProc)(HWND window);
typedef bool (*SceneProc)();

// The exported names, as GetProcAddress looks them up.
#define SCENE_EXPORT_INIT "PluginInit"
#define SCENE_EXPORT_EXECUTE "PluginExecute"
#define SCENE_EXPORT_DESTROY "PluginDestroy"
#define SCENE_EXPORT_INIT_PREVIEW "PluginInitPreview"
#define SCENE_EXPORT_PREVIEW "PluginPreview"
