// module_host_notes_posix.cpp - what the Linux host tells the scene beside its settings: why it
// switched the music off, and that its display has gone.
#include "scene_exports.h"
#include "scene_objects.h"
#include "velo_scene_engine.h"

extern "C" {

SVAN_EXPORT void PluginNoMusic(const char* reason) { scene.musicOffReason = reason ? reason : ""; }

// Called from the host's handler of a lost X connection: nothing here may reach the display.
SVAN_EXPORT bool PluginDisplayLost() {
  VeloSceneEngine engine;
  SceneStopWithoutDisplay(scene, engine);
  return true;
}

}  // extern "C"
