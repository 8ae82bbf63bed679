// scene_module.h - the contract between the saver program and its scene module (SVan.ssp):
// plain-C entry points that a host binds by name, each returning a one-byte boolean.
//   PluginInit(window)         true: the scene runs in the saver window
//   PluginExecute()            true: a frame was presented
//   PluginDestroy(window)      always true; the argument is not used
//   PluginInitPreview(window)  true: the preview picture in the given pane is ready
//   PluginPreview()            true: painted
// On Linux two more: PluginSetSettings(settings) fills the module's settings store, and
// PluginSetStopCheck(check) names the host's stop request, which PluginInit asks between its
// steps.
// Optional, for hosts that show more than a failure's number (a host binds them when present):
//   PluginLastError()          why the latest PluginInit failed, in words
//   PluginNoMusic(reason)      Linux: the host switched the music off; the log tells why
//   PluginDisplayLost()        Linux: the display is gone; the log is closed, the music stopped
// The table below names each entry point and its type once; the loaders
// (scene_module_loader.h) bind what it lists.
#pragma once

#include "saver_settings.h"
#include "scene_window.h"

typedef bool (*SceneWindowProc)(SceneWindow window);
typedef bool (*SceneProc)();
// Linux: the host hands its settings to the module before PluginInit (the settings store there
// is the host's options, not a registry).
typedef void (*SceneSettingsProc)(const SaverSettings* settings);
// The module's text, valid until the next PluginInit; "" when the latest one did not fail.
typedef const char* (*SceneTextProc)();
// A text the host hands over (copied by the module); null or "" clears it.
typedef void (*SceneNoteProc)(const char* text);
// Linux: the host's stop request (a signal that came), asked by PluginInit between the steps of
// the start-up: true ends it early (PluginInit then returns false; PluginDestroy closes what was
// opened), so that a stop is answered at once at any moment.
typedef bool (*SceneStopCheck)();
typedef void (*SceneStopCheckProc)(SceneStopCheck check);

// The hosts that bind an entry point (a module for the other system need not export it).
enum SceneHosts : unsigned {
  kSceneWindowsHost = 1,  // Starvane.scr
  kSceneLinuxHost = 2,    // the xscreensaver hack
  kSceneBothHosts = kSceneWindowsHost | kSceneLinuxHost,
  kSceneOptional = 4,  // with the hosts: a module without it still loads (its field stays null)
};

// Every entry point, in the order a host binds them: X(exported name, type, hosts). One line
// adds one: SceneEntryPoints gets its field and the loaders bind it.
#define SCENE_ENTRY_POINTS(X)                                         \
  X(PluginInit, SceneWindowProc, kSceneBothHosts)                     \
  X(PluginExecute, SceneProc, kSceneBothHosts)                        \
  X(PluginDestroy, SceneWindowProc, kSceneBothHosts)                  \
  X(PluginInitPreview, SceneWindowProc, kSceneBothHosts)              \
  X(PluginPreview, SceneProc, kSceneBothHosts)                        \
  X(PluginSetSettings, SceneSettingsProc, kSceneLinuxHost)            \
  X(PluginSetStopCheck, SceneStopCheckProc, kSceneLinuxHost)          \
  X(PluginLastError, SceneTextProc, kSceneLinuxHost | kSceneOptional) \
  X(PluginNoMusic, SceneNoteProc, kSceneLinuxHost | kSceneOptional)   \
  X(PluginDisplayLost, SceneProc, kSceneLinuxHost | kSceneOptional)

// The bound entry points, one field each under its exported name (null until bound).
struct SceneEntryPoints {
#define SCENE_ENTRY_FIELD(name, type, hosts) type name = nullptr;
  SCENE_ENTRY_POINTS(SCENE_ENTRY_FIELD)
#undef SCENE_ENTRY_FIELD
};

// One row of the table for a loader: the name it looks up, the hosts that bind it, and how the
// address it found is stored into its field.
struct SceneEntryPoint {
  const char* name;
  unsigned hosts;
  void (*store)(SceneEntryPoints& entryPoints, void* address);
};

inline constexpr SceneEntryPoint kSceneEntryPoints[] = {
#define SCENE_ENTRY_ROW(name, type, hosts)                          \
  {#name, hosts, [](SceneEntryPoints& entryPoints, void* address) { \
     entryPoints.name = reinterpret_cast<type>(address);            \
   }},
    SCENE_ENTRY_POINTS(SCENE_ENTRY_ROW)
#undef SCENE_ENTRY_ROW
};

// How many entry points a host needs (the optional ones aside).
constexpr int SceneEntryPointCount(unsigned host) {
  int count = 0;
  for (const SceneEntryPoint& entryPoint : kSceneEntryPoints)
    if ((entryPoint.hosts & host) != 0 && (entryPoint.hosts & kSceneOptional) == 0) ++count;
  return count;
}
