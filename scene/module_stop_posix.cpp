// module_stop_posix.cpp - the export through which the Linux host names its stop request, and
// the start-up's question to it.
#include "module_platform.h"
#include "scene_exports.h"
#include "scene_module.h"

namespace {
SceneStopCheck hostStopCheck = nullptr;
}

bool HostAskedToStop() { return hostStopCheck && hostStopCheck(); }

extern "C" {

SVAN_EXPORT void PluginSetStopCheck(SceneStopCheck check) { hostStopCheck = check; }

}  // extern "C"
