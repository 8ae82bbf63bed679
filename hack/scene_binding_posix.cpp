// scene_binding_posix.cpp - the hack's load of the scene module, with its messages.
#include "scene_binding.h"

bool BindScene(const std::string& path, SceneBinding& scene, std::string& error) {
  if (path.empty() || path[0] != '/') {
    error = "the scene module's path is not a full path: \"" + path + "\"";
    return false;
  }
  SceneModuleFailure failure;
  if (LoadSceneModule(path.c_str(), scene, failure)) return true;
  if (failure.missing)
    error = "the scene module " + path + " has no entry point " + failure.missing;
  else
    error = "cannot load the scene module: " + (failure.reason.empty() ? path : failure.reason);
  return false;
}
