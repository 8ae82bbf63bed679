// scene_module_loader_posix.cpp - dlopen and dlsym of the scene module.
#include <dlfcn.h>

#include "scene_module_loader.h"

// Loads a module with dlopen, binds its entry points through dlsym, and closes it when binding
// fails or on unload.
bool LoadSceneModule(const char* path, SceneModule& module, SceneModuleFailure& failure) {
  failure = SceneModuleFailure{};
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // dlerror clears its message when called, so the one result is kept.
    const char* why = dlerror();
    failure.reason = why ? why : "";
    return false;
  }
  if (BindSceneEntryPoints(library, kSceneLinuxHost, dlsym, module, failure)) return true;
  dlclose(library);
  return false;
}

void UnloadSceneModule(SceneModule& module) {
  if (module.library) dlclose(module.library);
  // Nulls library, so a second unload closes nothing.
  module = SceneModule{};
}
