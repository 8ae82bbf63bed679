// sv_bench_floor_glx - the floor of the hack's start-up on Linux: a program that only opens a
// GLX context on the whole screen (as the hack with --root) and shows one frame with what any
// drawn frame needs (floor_gl_frame.cpp), then waits for SIGTERM with the frame on the screen.
// A benchmark program, watched from outside by tools/bench --linux:
//   sv_bench_floor_glx
#include <cstdio>

#include "floor_gl_frame.h"
#include "glx_screen.h"

int main() {
  CatchStopSignals();
  GlxScreen screen;
  if (!OpenGlxScreen(true, screen)) return 1;
  if (!floor_gl::DrawFrame(screen.width, screen.height, GlxProc)) {
    fprintf(stderr, "no point parameters\n");
    return 1;
  }
  glXSwapBuffers(screen.display, screen.window);
  glFinish();
  WaitForStop();
  CloseGlxScreen(screen);
  return 0;
}
