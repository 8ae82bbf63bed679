// scene_module_loader.cpp - what both systems' loaders share: the entry points of the table
// bound one by one, in its order.
#include "scene_module_loader.h"

bool BindSceneEntryPoints(void* library, unsigned host, void* (*lookup)(void*, const char*),
                          SceneModule& module, SceneModuleFailure& failure) {
  SceneModule bound;
  bound.library = library;
  int place = 0;
  for (const SceneEntryPoint& entryPoint : kSceneEntryPoints) {
    if ((entryPoint.hosts & host) == 0) continue;
    void* address = lookup(library, entryPoint.name);
    if (!address && (entryPoint.hosts & kSceneOptional) != 0) continue;
    if (!address) {
      failure.missing = entryPoint.name;
      failure.missingPlace = place;
      return false;
    }
    entryPoint.store(bound, address);
    ++place;
  }
  module = bound;
  return true;
}
