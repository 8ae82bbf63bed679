// scene_module_loader.h - a scene module loaded by its full path and bound by the entry points
// of scene_module.h that this system's host binds. One loader per system:
//   Windows: scene_module_loader_win32.cpp (LoadLibraryExW, GetProcAddress, FreeLibrary)
//   Linux:   scene_module_loader_posix.cpp (dlopen, dlsym, dlclose)
#pragma once
#include <string>

#include "scene_module.h"

struct SceneModule : SceneEntryPoints {
  void* library = nullptr;  // the loaded library; null while none is
};

// Why a load failed: the file did not load (missing is null), or it lacks an entry point.
struct SceneModuleFailure {
  const char* missing = nullptr;  // the first entry point the module lacks
  int missingPlace = -1;          // its place among those this system binds (0: PluginInit)
  std::string reason;             // the system's words when the file did not load (may be empty)
};

// Loads the module at path (a full path: it is never searched for) and binds every entry point
// this system's host binds, in the table's order; at the first one missing it unloads the
// library again and says which in failure. True when all are bound. On Windows the module's own
// imports come from its folder and the system folder only.
//   Windows: both forms (the saver's path is UTF-16; the char form is in the ANSI code page).
//   Linux:   the char form.
bool LoadSceneModule(const wchar_t* path, SceneModule& module, SceneModuleFailure& failure);
bool LoadSceneModule(const char* path, SceneModule& module, SceneModuleFailure& failure);

// Unloads a loaded module and clears it.
void UnloadSceneModule(SceneModule& module);

// The loaders' common part: binds every entry point of the table that host binds, each address
// found by lookup(library, name). False at the first one missing (failure says which; the
// library is left to the caller).
bool BindSceneEntryPoints(void* library, unsigned host, void* (*lookup)(void*, const char*),
                          SceneModule& module, SceneModuleFailure& failure);
