// preview_x11.cpp - Linux has no preview pane: xscreensaver shows a hack's own run in its
// settings program. The exports are there so that the contract binds in full.
#include "scene_exports.h"

extern "C" {

SVAN_EXPORT bool PluginInitPreview(SceneWindow) { return false; }
SVAN_EXPORT bool PluginPreview() { return false; }

}  // extern "C"
