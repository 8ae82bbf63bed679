// scene_binding.h - the scene module (a shared object) loaded by its full path and bound by its
// five entry points, as the Windows saver binds SVan.ssp, and the Linux ones through which the
// hack fills the module's settings store and names its stop request.
#pragma once
#include <string>

#include "scene_module.h"

struct SceneBinding {
  void* library = nullptr;
  SceneWindowProc PluginInit = nullptr;
  SceneProc PluginExecute = nullptr;
  SceneWindowProc PluginDestroy = nullptr;
  SceneWindowProc PluginInitPreview = nullptr;
  SceneProc PluginPreview = nullptr;
  SceneSettingsProc PluginSetSettings = nullptr;
  SceneStopCheckProc PluginSetStopCheck = nullptr;
};

// Loads path (never searched for: a full path) and resolves the entry points. False with a
// message in error when the file does not load or an entry point is missing.
bool BindScene(const std::string& path, SceneBinding& scene, std::string& error);
