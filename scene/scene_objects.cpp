// scene_objects.cpp - definitions of the module's statics, in their order of construction.
#include "scene_objects.h"

CVL_GFX sceneGfx;
CVL_PARTICLE pictureParticles;
CVL_PARTICLE freeParticles;
CVL_PLUGINS plugins;
CVL_SKY skyBox;
CVL_SKY fogLayer;
CVL_SKY planetLayer;
CVL_SKY cloudLayer;
CVL_SOUND music;
CVL_SPRITE logoSprite;
CVL_CAMERA viewCamera;
CVL_CAMERA layerCamera;
CVL_TIMER frameTimer;
CKorPIC_IPI previewImporter;
CKorPIC_IMAGE previewImageOps;

SceneState scene;
SceneWindow sceneWindow{};
