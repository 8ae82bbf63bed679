// scene_binding.h - the scene module (a shared object) loaded by its full path and bound by its
// entry points through the shared loader (scene_module_loader.h), as the Windows saver binds
// SVan.ssp; PluginSetSettings among them, through which the hack fills the module's settings
// store.
#pragma once
#include <string>

#include "scene_module_loader.h"

typedef SceneModule SceneBinding;

// Loads path (never searched for: a full path) and resolves the entry points. False with a
// message in error when the file does not load or a required entry point is missing (the
// optional ones stay null when the module has none).
bool BindScene(const std::string& path, SceneBinding& scene, std::string& error);
