// starvane: the xscreensaver hack. Reads its options into the scene's settings, finds its
// window (the daemon's, the settings program's preview, the root window or one of its own),
// binds the scene module and runs its frames until a stop signal or the window's end. Holds no
// scene logic: everything drawn and played is the scene module's.
#include <limits.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <memory>

#include "fps_overlay.h"
#include "hack_options.h"
#include "hack_window.h"
#include "install_paths.h"
#include "music_lock.h"
#include "scene_binding.h"
#include "stop_signals.h"
#include "x_connection.h"

namespace {

double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Waits until the given time, handling window events as they come; false when the hack should
// end (a stop signal, the window gone, a key in a window of its own).
bool WaitUntil(double until, HackWindow& w) {
  for (;;) {
    if (StopRequested() || HandleWindowEvents(w)) return false;
    const double left = until - Now();
    if (left <= 0) return true;
    pollfd fds[2] = {{ConnectionNumber(w.display), POLLIN, 0}, {StopWakeFd(), POLLIN, 0}};
    poll(fds, 2, static_cast<int>(left * 1000) + 1);
  }
}

std::string RealPath(const std::string& path) {
  char real[PATH_MAX];
  return realpath(path.c_str(), real) ? std::string(real) : path;
}

// The scene's end without its display, for a lost X connection (x_connection.h).
SceneProc sceneDisplayLost = nullptr;
void EndSceneWithoutDisplay() {
  if (sceneDisplayLost) sceneDisplayLost();
}

// Why the scene did not start, as the scene tells it (a module without the entry point: its log).
void SaySceneDidNotStart(const SceneBinding& scene) {
  const char* why = scene.PluginLastError ? scene.PluginLastError() : nullptr;
  if (why && *why)
    fprintf(stderr, "starvane: the scene did not start: %s\n", why);
  else
    fprintf(stderr, "starvane: the scene did not start (its log says why)\n");
}

}  // namespace

int main(int argc, char** argv) {
  // First of all: a stop that comes while the options are read ends the process just as well.
  if (!InstallStopSignals()) {
    perror("starvane: signals");
    return 1;
  }
  const char* program = argc > 0 ? argv[0] : "starvane";
  const HackOptionsResult parsed = ParseHackOptions(argc, argv, getenv("XSCREENSAVER_WINDOW"));
  if (!parsed.ok) {
    fprintf(stderr, "starvane: %s\n\n%s", parsed.error.c_str(), HackUsage(program).c_str());
    return 2;
  }
  HackOptions options = parsed.options;
  if (options.help) {
    fputs(HackUsage(program).c_str(), stdout);
    return 0;
  }
  InstallPaths paths;
  if (!FindInstallPaths(paths)) {
    fprintf(stderr, "starvane: cannot find where the program is installed\n");
    return 1;
  }
  paths.sceneModule = RealPath(paths.sceneModule);
  paths.dataFolder = RealPath(paths.dataFolder);

  HackWindow window;
  std::string error;
  if (!OpenHackWindow(options, window, error)) {
    fprintf(stderr, "starvane: %s\n", error.c_str());
    return 1;
  }
  SceneBinding scene;
  if (!BindScene(paths.sceneModule, scene, error)) {
    fprintf(stderr, "starvane: %s\n", error.c_str());
    CloseHackWindow(window);
    return 1;
  }
  sceneDisplayLost = scene.PluginDisplayLost;
  WatchXConnection(window.display, EndSceneWithoutDisplay);
  // Several hacks (one per monitor) share one music stream: the first to take the lock plays.
  MusicLock musicLock;
  if (options.settings.iMus && !musicLock.Take(getenv("XDG_RUNTIME_DIR"))) {
    options.settings.iMus = 0;
    // Another hack playing is no fault; a lock that cannot be had is told in the log.
    if (!musicLock.Problem().empty() && scene.PluginNoMusic)
      scene.PluginNoMusic(
          ("no music lock (it keeps two hacks from playing at once): " + musicLock.Problem())
              .c_str());
  }
  // The scene's relative paths (its data, its plug-ins) start from the data folder, as they
  // start from the install folder on Windows.
  if (chdir(paths.dataFolder.c_str()) != 0) {
    fprintf(stderr, "starvane: no data folder %s\n", paths.dataFolder.c_str());
    CloseHackWindow(window);
    return 1;
  }

  const SceneWindow sceneWindow = {window.display, window.window};
  int status = 0;
  scene.PluginSetSettings(&options.settings);
  // A stop while the scene starts ends its start-up at the next step (not at its end).
  scene.PluginSetStopCheck(StopRequested);
  SceneStarting();
  if (!scene.PluginInit(sceneWindow)) {
    // A stop during the start-up is no failure.
    if (!StopRequested()) {
      SaySceneDidNotStart(scene);
      status = 1;
    }
  } else {
    std::unique_ptr<FpsOverlay> fps;
    if (options.showFps) fps.reset(new FpsOverlay(window));
    while (!StopRequested() && !HandleWindowEvents(window)) {
      // Without --delay the scene keeps the display's pace itself (iSync: the swap waits for
      // the vertical blank, and where it does not, the scene's pacer sleeps to the refresh).
      const bool drawn = scene.PluginExecute();
      if (fps) fps->Frame(Now());
      if (options.delayMicros < 0 && drawn) continue;
      // A frame the scene could not draw kept no pace: a display period before the next try.
      const double next =
          Now() + (options.delayMicros >= 0 ? options.delayMicros * 1e-6 : 1 / 60.0);
      // The read-out once more halfway to the next frame, over the frame as it finally shows.
      if (fps && !WaitUntil(Now() + (next - Now()) / 2, window)) break;
      if (fps) fps->Draw();
      if (!WaitUntil(next, window)) break;
    }
  }
  // The destroy path runs after a failed start too: it releases what the start took.
  scene.PluginDestroy(sceneWindow);
  CloseHackWindow(window);
  return status;
}
