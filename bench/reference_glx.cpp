// sv_bench_reference_glx - the bare-API reference of the hack's frame on Linux: the same sky
// textures, point sprites and logo drawn straight on OpenGL through GLX (reference_gl_draw.cpp),
// images decoded with libpng and libjpeg. It shows what the device itself costs in time and
// memory at the same size. A benchmark program:
//   sv_bench_reference_glx [--quality medium|high] [--seconds N] [--pace]
// Run in the folder that holds data/ (the package's /usr/share/starvane). Draws on the whole
// screen until --seconds have passed or SIGTERM comes; prints frames/s and frame-time figures.
// --pace: paced as the hack paces (vertical sync asked for, and the scene's own pacer at 60 Hz
// where presentation does not wait); without it, as fast as it draws.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame_pacer.h"
#include "frame_times.h"
#include "glx_screen.h"
#include "reference_decode.h"
#include "reference_gl_draw.h"
#include "reference_scene.h"

int main(int argc, char** argv) {
  bool high = false, pace = false;
  double seconds = 10;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--pace")) pace = true;
    if (!strcmp(argv[i], "--quality") && i + 1 < argc) high = !strcmp(argv[++i], "high");
    if (!strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = atof(argv[++i]);
  }
  CatchStopSignals();
  RefScene scene;
  scene.vsync = pace;
  scene.stars = high ? 8500 : 6400;
  if (!ReadScene(DecodePngOrJpeg, high, '/', scene)) return 1;

  GlxScreen screen;
  if (!OpenGlxScreen(pace, screen)) return 1;
  if (!reference_gl::MakeTextures(scene, screen.width, screen.height, GlxProc)) {
    fprintf(stderr, "no point parameters\n");
    return 1;
  }
  // The device has the textures now; the decoded copies go.
  scene = RefScene();

  FramePacer pacer;
  pacer.Start(0, pace);  // 60 Hz, as the hack where presentation does not wait
  FrameTimes times;
  while (!StopAsked() && times.Elapsed() < seconds) {
    if (!AwaitFrame(pacer)) continue;
    reference_gl::DrawFrame(static_cast<float>(times.Elapsed()));
    glXSwapBuffers(screen.display, screen.window);
    times.Mark();
  }
  times.Print(stdout);
  CloseGlxScreen(screen);
  return 0;
}
