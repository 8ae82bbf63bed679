// scene_binding_posix.cpp - dlopen/dlsym of the scene module.
#include "scene_binding.h"

#include <dlfcn.h>

// The entry points are gathered in a local binding and copied out only when all are found, so a
// failed call leaves scene as it was and puts the reason in error.
bool BindScene(const std::string& path, SceneBinding& scene, std::string& error) {
  // dlopen searches the library folders for a name without a slash and takes a relative path from
  // the working folder; neither may decide which module is loaded.
  if (path.empty() || path[0] != '/') {
    error = "the scene module's path is not a full path: \"" + path + "\"";
    return false;
  }
  // RTLD_NOW makes an unresolved symbol fail here, with a message, and not in the middle of a
  // frame.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    error = "cannot load the scene module: " + std::string(why ? why : path);
    return false;
  }
  struct Entry {
    const char* name;
    void** slot;
  };
  SceneBinding bound;
  bound.library = library;
  const Entry entries[] = {
      {SCENE_EXPORT_INIT, reinterpret_cast<void**>(&bound.PluginInit)},
      {SCENE_EXPORT_EXECUTE, reinterpret_cast<void**>(&bound.PluginExecute)},
      {SCENE_EXPORT_DESTROY, reinterpret_cast<void**>(&bound.PluginDestroy)},
      {SCENE_EXPORT_INIT_PREVIEW, reinterpret_cast<void**>(&bound.PluginInitPreview)},
      {SCENE_EXPORT_PREVIEW, reinterpret_cast<void**>(&bound.PluginPreview)},
      {SCENE_EXPORT_SET_SETTINGS, reinterpret_cast<void**>(&bound.PluginSetSettings)},
      {SCENE_EXPORT_SET_STOP_CHECK, reinterpret_cast<void**>(&bound.PluginSetStopCheck)},
  };
  for (const Entry& e : entries) {
    *e.slot = dlsym(library, e.name);
    if (!*e.slot) {
      dlclose(library);
      error = "the scene module " + path + " has no entry point " + e.name;
      return false;
    }
  }
  // The library stays open: the copied pointers lead into it.
  scene = bound;
  return true;
}
