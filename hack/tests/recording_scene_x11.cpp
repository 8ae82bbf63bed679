// A scene module for tests of the hack: the same entry points as the real one. It records each
// call, one line each, in the file that $SV_TEST_SCENE_LOG names (with the process id and the
// settings it was handed), and clears the window it got to one colour with GLX, so that a test
// sees on the screen which window the hack drew on. $SV_TEST_SCENE_INIT_MS makes PluginInit
// take that long (a slow start-up), unless the host's stop check asks it to stop first. With iSync
// set it keeps a 60 Hz pace as the real scene does on a display that tells no rate.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include "scene_module.h"

#define SCENE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

Display* g_display = nullptr;
Window g_window = 0;
GLXContext g_context = nullptr;
long g_frames = 0;
timespec g_firstFrame = {};
bool g_sync = true;  // the settings' iSync
SceneStopCheck g_stopCheck = nullptr;
timespec g_nextFrame = {};  // when a frame at the display's pace is due

// Sleeps until the next 60 Hz frame is due (at once when it is late).
void KeepDisplayPace() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long nowNs = now.tv_sec * 1000000000LL + now.tv_nsec;
  long long dueNs = g_nextFrame.tv_sec * 1000000000LL + g_nextFrame.tv_nsec + 16666667LL;
  if (dueNs < nowNs) dueNs = nowNs;
  g_nextFrame = {static_cast<time_t>(dueNs / 1000000000LL),
                 static_cast<long>(dueNs % 1000000000LL)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &g_nextFrame, nullptr) != 0) {
  }
}

double SecondsSince(const timespec& t) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - t.tv_sec) + (now.tv_nsec - t.tv_nsec) * 1e-9;
}

void Record(const char* format, ...) {
  const char* path = getenv("SV_TEST_SCENE_LOG");
  if (!path) return;
  FILE* f = fopen(path, "a");
  if (!f) return;
  fprintf(f, "%ld ", static_cast<long>(getpid()));
  va_list args;
  va_start(args, format);
  vfprintf(f, format, args);
  va_end(args);
  fputc('\n', f);
  fclose(f);
}

// A context for the window's own visual (the daemon may give a 32-bit one).
bool MakeContext(Window window) {
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(g_display, window, &attrs)) return false;
  XVisualInfo want = {};
  want.visualid = XVisualIDFromVisual(attrs.visual);
  int n = 0;
  XVisualInfo* vi = XGetVisualInfo(g_display, VisualIDMask, &want, &n);
  if (!vi) return false;
  g_context = glXCreateContext(g_display, vi, nullptr, True);
  XFree(vi);
  return g_context && glXMakeCurrent(g_display, window, g_context);
}

}  // namespace

SCENE_EXPORT void PluginSetSettings(const SaverSettings* s) {
  if (!s) return;
  Record(
      "PluginSetSettings iMod=%d iRes=%d iDef=%d iScr=%d iMus=%d iSky=%d iSpr=%d iFog=%d "
      "iCld=%d iPln=%d iSync=%d",
      s->iMod, s->iRes, s->iDef, s->iScr, s->iMus, s->iSky, s->iSpr, s->iFog, s->iCld, s->iPln,
      s->iSync);
  g_sync = s->iSync != 0;
}

SCENE_EXPORT void PluginSetStopCheck(SceneStopCheck check) {
  Record("PluginSetStopCheck %s", check ? "set" : "none");
  g_stopCheck = check;
}

SCENE_EXPORT bool PluginInit(SceneWindow window) {
  g_display = window.display;
  g_window = window.window;
  char cwd[512] = "?";
  if (!getcwd(cwd, sizeof(cwd))) cwd[0] = '\0';
  XWindowAttributes attrs = {};
  if (g_display) XGetWindowAttributes(g_display, g_window, &attrs);
  Record("PluginInit window=0x%lx size=%dx%d depth=%d cwd=%s", g_window, attrs.width, attrs.height,
         attrs.depth, cwd);
  if (const char* ms = getenv("SV_TEST_SCENE_INIT_MS")) {
    // Busy in steps of 20 ms, as a loading scene is: a signal does not cut a step short, the
    // stop check between two ends the start-up.
    for (long t = atol(ms); t > 0; t -= 20) {
      if (g_stopCheck && g_stopCheck()) {
        Record("PluginInit stopped");
        return false;
      }
      timespec step = {0, (t < 20 ? t : 20) * 1000000L};
      while (nanosleep(&step, &step) != 0) {
      }
    }
  }
  const bool ok = g_display && MakeContext(g_window);
  Record("PluginInit done %d", ok ? 1 : 0);
  return ok;
}

SCENE_EXPORT bool PluginExecute() {
  if (!g_context) return false;
  // A distinct colour a test looks for: (51, 153, 229).
  glClearColor(0.2f, 0.6f, 0.9f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glXSwapBuffers(g_display, g_window);
  glFinish();
  if (g_sync) KeepDisplayPace();
  if (++g_frames == 1) {
    clock_gettime(CLOCK_MONOTONIC, &g_firstFrame);
    Record("PluginExecute first");
  }
  return true;
}

SCENE_EXPORT bool PluginDestroy(SceneWindow) {
  // The frames after the first, over the time since it: the pace the host kept.
  Record("PluginDestroy frames=%ld rate=%.2f", g_frames,
         g_frames > 1 ? (g_frames - 1) / SecondsSince(g_firstFrame) : 0.0);
  if (g_display) {
    glXMakeCurrent(g_display, None, nullptr);
    if (g_context) glXDestroyContext(g_display, g_context);
  }
  g_context = nullptr;
  g_display = nullptr;
  return true;
}

SCENE_EXPORT bool PluginInitPreview(SceneWindow) { return false; }

SCENE_EXPORT bool PluginPreview() { return false; }
