// scene_settings_handoff.h - the hack's options become the scene's settings: written into the
// settings store that the scene module reads in PluginInit, before it starts.
#pragma once
#include "saver_settings.h"

void HandSceneSettings(const SaverSettings& settings);
