// scene_exports.cpp - the scene module's entry points for the saver run: PluginInit,
// PluginExecute, PluginDestroy. Plain C names (SVan.def), one-byte bool results.
#include <ctime>

#include "scene_exports.h"
#include "scene_objects.h"
#include "velo_scene_engine.h"

extern "C" {

SVAN_EXPORT bool PluginInit(SceneWindow window) {
  sceneWindow = window;
  VL_Init(false);
  VeloSceneEngine engine;
  return SceneStart(scene, engine, static_cast<unsigned>(time(nullptr)));
}

SVAN_EXPORT bool PluginExecute() {
  const float dt = frameTimer.GetTimerShift();
  frameTimer.Reset();
  VeloFrameRenderer out;
  return scene.animation.Step(dt, scene.sprites, scene.stars, out);
}

// The host passes its window; the one remembered by PluginInit is the one released.
SVAN_EXPORT bool PluginDestroy(SceneWindow) {
  VeloSceneEngine engine;
  SceneStop(scene, engine);
  return true;
}

}  // extern "C"
