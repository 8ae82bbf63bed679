// scene_exports.h - the entry points that the hosts bind by name from SVan.ssp (SVan.so).
#pragma once

#include <type_traits>

#include "scene_module.h"

#if defined(_MSC_VER) || defined(__MINGW32__)
#define SVAN_EXPORT __declspec(dllexport)
#else
#define SVAN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
SVAN_EXPORT bool PluginInit(SceneWindow window);         // true: the scene runs
SVAN_EXPORT bool PluginExecute();                        // true: a frame was presented
SVAN_EXPORT bool PluginDestroy(SceneWindow window);      // always true; argument not used
SVAN_EXPORT bool PluginInitPreview(SceneWindow window);  // true: the preview picture is ready
SVAN_EXPORT bool PluginPreview();                        // true: painted
// Linux: fills the settings store before PluginInit (module_settings_posix.cpp).
SVAN_EXPORT void PluginSetSettings(const SaverSettings* settings);
// Linux: names the host's stop request, asked between the start-up's steps (module_stop_posix.cpp).
SVAN_EXPORT void PluginSetStopCheck(SceneStopCheck check);
// Why the latest PluginInit failed, in words; "" when it did not.
SVAN_EXPORT const char* PluginLastError();
// Linux: the host switched the music off for this reason (module_host_notes_posix.cpp).
SVAN_EXPORT void PluginNoMusic(const char* reason);
// Linux: the display connection is gone; closes the log and stops the music without touching
// the window or the device. The host ends the process next.
SVAN_EXPORT bool PluginDisplayLost();
}

// Each entry point of the table is declared here with the type the hosts bind.
#define SVAN_EXPORT_TYPE(name, type, hosts) \
  static_assert(std::is_same<decltype(&name), type>::value, #name);
SCENE_ENTRY_POINTS(SVAN_EXPORT_TYPE)
#undef SVAN_EXPORT_TYPE
