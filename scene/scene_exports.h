// scene_exports.h - the five entry points that the host binds by name from SVan.ssp.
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
// Why the latest PluginInit failed, in words; "" when it did not.
SVAN_EXPORT const char* PluginLastError();
// Linux: the host switched the music off for this reason (module_host_notes_posix.cpp).
SVAN_EXPORT void PluginNoMusic(const char* reason);
// Linux: the display connection is gone; closes the log and stops the music without touching
// the window or the device. The host ends the process next.
SVAN_EXPORT bool PluginDisplayLost();
}

// The exports are what the host binds.
static_assert(std::is_same<decltype(&PluginInit), SceneWindowProc>::value, "PluginInit");
static_assert(std::is_same<decltype(&PluginExecute), SceneProc>::value, "PluginExecute");
static_assert(std::is_same<decltype(&PluginDestroy), SceneWindowProc>::value, "PluginDestroy");
static_assert(std::is_same<decltype(&PluginInitPreview), SceneWindowProc>::value,
              "PluginInitPreview");
static_assert(std::is_same<decltype(&PluginPreview), SceneProc>::value, "PluginPreview");
static_assert(std::is_same<decltype(&PluginSetSettings), SceneSettingsProc>::value,
              "PluginSetSettings");
static_assert(std::is_same<decltype(&PluginLastError), SceneTextProc>::value, "PluginLastError");
static_assert(std::is_same<decltype(&PluginNoMusic), SceneNoteProc>::value, "PluginNoMusic");
static_assert(std::is_same<decltype(&PluginDisplayLost), SceneProc>::value, "PluginDisplayLost");
