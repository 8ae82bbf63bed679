// scene_exports.cpp - the scene module's entry points for the saver run: PluginInit,
// PluginExecute, PluginDestroy. Plain C names (SVan.def), one-byte bool results.
#include <ctime>

#include "frame_clock.h"
#include "frame_replay.h"
#include "module_platform.h"
#include "scene_exports.h"
#include "scene_objects.h"
#include "velo_scene_engine.h"

namespace {

// A window resized under the scene (the settings program's pane, the root window after the
// screen's size changed) is drawn whole at its new size from this frame on.
void FollowWindowSize() {
  int width = scene.width, height = scene.height;
  if (!SceneWindowSize(sceneWindow, width, height)) return;
  if (width == scene.width && height == scene.height) return;
  VeloSceneEngine engine;
  SceneResize(scene, engine, width, height);
}

}  // namespace

extern "C" {

SVAN_EXPORT bool PluginInit(SceneWindow window) {
  sceneWindow = window;
  VL_Init(false);
  VeloSceneEngine engine;
  return SceneStart(scene, engine, static_cast<unsigned>(time(nullptr)));
}

// Paced, the call sleeps until the frame is due; a message that comes first ends the sleep and
// the call returns without a frame, so input still ends the saver at once.
SVAN_EXPORT bool PluginExecute() {
  if (!AwaitFrame(scene.pacer)) return true;
  FollowWindowSize();
  const float dt = frameTimer.GetTimerShift();
  frameTimer.Reset();
  VeloFrameRenderer out;
  if (scene.views.empty()) return scene.animation.Step(dt, scene.sprites, scene.stars, out);
  // One flight, drawn into every monitor's view.
  FrameReplay views(out, scene.views, {0, 0, scene.width, scene.height});
  const bool drawn = scene.animation.Step(dt, scene.sprites, scene.stars, views);
  return drawn && !views.Failed();
}

SVAN_EXPORT const char* PluginLastError() { return scene.failure.c_str(); }

// The host passes its window; the one remembered by PluginInit is the one released.
SVAN_EXPORT bool PluginDestroy(SceneWindow) {
  VeloSceneEngine engine;
  SceneStop(scene, engine);
  FrameClockRelease();
  return true;
}

}  // extern "C"
