// scene_startup.h - the scene's state and its start-up and tear-down sequences.
#pragma once

#include <string>
#include <vector>

#include "frame_animation.h"
#include "frame_pacer.h"
#include "html_log.h"
#include "saver_settings.h"
#include "scene_engine.h"
#include "sprite_set.h"
#include "star_field.h"

struct SceneState {
  SaverSettings settings;
  int width = 0, height = 0;
  int refreshRate = 0;
  // Across several monitors (iAll, Windows): each monitor's part of the window, the primary
  // first; empty when the scene draws one view over the whole window.
  std::vector<SceneView> views;
  FramePacer pacer;        // one frame per refresh unless iSync is 0
  bool soundOpen = false;  // the audio output is open (music on and its device found)
  HtmlLog log;
  SpriteSet sprites;
  StarTable stars;
  FrameAnimation animation;
  // Why the latest start-up failed, for the host to show: the file (as this system names it in
  // full) and the reason; empty after a start-up that went through.
  std::string failure;
  // Why the host switched the music off (iMus 0) where it meant to play it; empty when it did
  // not. The log says it where the sound track would load.
  std::string musicOffReason;
};

// PluginInit after VL_Init: opens the log, seeds the generator with seed, reads the settings
// and builds the scene. False on the first failing step (logged; see the failure paths).
bool SceneStart(SceneState& scene, SceneEngine& engine, unsigned seed);
// The window has a new size (width and height above 0): the frames from the next one on are
// drawn at it, the view's aspect and the logo's place with them.
void SceneResize(SceneState& scene, SceneEngine& engine, int width, int height);
// PluginDestroy: closes the log, stops the music, releases the device. Safe after any
// half-finished start-up.
void SceneStop(SceneState& scene, SceneEngine& engine);
// The display has gone: closes the log and stops the music; the window and the device are not
// touched (no call may reach the display any more). The process ends next.
void SceneStopWithoutDisplay(SceneState& scene, SceneEngine& engine);
