// scene_objects.h - the module's engine and container objects. They are statics of the module,
// constructed when it loads (before the device opens: constructing a sprite resets the engine's
// mode word) and destroyed in reverse order when it unloads.
#pragma once

#include <VELO.h>

#include "KorPlugInC.h"
#include "scene_window.h"
#include "scene_startup.h"

extern CVL_GFX sceneGfx;
extern CVL_PARTICLE pictureParticles;
extern CVL_PARTICLE freeParticles;
extern CVL_PLUGINS plugins;
extern CVL_SKY skyBox;
extern CVL_SKY fogLayer;
extern CVL_SKY planetLayer;
extern CVL_SKY cloudLayer;
extern CVL_SOUND music;
extern CVL_SPRITE logoSprite;
extern CVL_CAMERA viewCamera;
extern CVL_CAMERA layerCamera;
extern CVL_TIMER frameTimer;
// The preview's own image-import registry and image operations.
extern CKorPIC_IPI previewImporter;
extern CKorPIC_IMAGE previewImageOps;

// The scene's state (settings, log, sprite set, star table, animation).
extern SceneState scene;
// The window given to PluginInit.
extern SceneWindow sceneWindow;
