// scene_binding.h - the scene module (a shared object) loaded by its full path and bound by its
// five entry points, as the Windows saver binds SVan.ssp.
#pragma once
#include <string>

#include "hack_scene_window.h"

struct SceneBinding {
  void* library = nullptr;
  HackSceneWindowProc PluginInit = nullptr;
  HackSceneProc PluginExecute = nullptr;
  HackSceneWindowProc PluginDestroy = nullptr;
  HackSceneWindowProc PluginInitPreview = nullptr;
  HackSceneProc PluginPreview = nullptr;
};

// Loads path (never searched for: a full path) and resolves the five entry points. False with
// a message in error when the file does not load or an entry point is missing.
bool BindScene(const std::string& path, SceneBinding& scene, std::string& error);
