// scene_startup.h - the scene's state and its start-up and tear-down sequences.
#pragma once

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
  FramePacer pacer;        // one frame per refresh unless iSync is 0
  bool soundOpen = false;  // the audio output is open (music on and its device found)
  HtmlLog log;
  SpriteSet sprites;
  StarTable stars;
  FrameAnimation animation;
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
