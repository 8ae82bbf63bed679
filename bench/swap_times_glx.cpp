// libsv_swap_times.so - the frame times of any GLX program, taken at its glXSwapBuffers (loaded
// with LD_PRELOAD, so that the real hack is measured as users run it). At the program's end it
// writes the figures of frame_times.h to the file SV_SWAP_TIMES names. A benchmark tool.
#include <dlfcn.h>

#include <GL/glx.h>

#include <cstdio>
#include <cstdlib>

#include "frame_times.h"

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable);

namespace {

using SwapBuffers = void (*)(Display*, GLXDrawable);

// Made at the first swap: the clock starts with the first frame on the screen.
FrameTimes* times = nullptr;

struct WriteAtExit {
  ~WriteAtExit() {
    const char* file = getenv("SV_SWAP_TIMES");
    if (!times || !file) return;
    if (FILE* out = fopen(file, "w")) {
      times->Print(out);
      fclose(out);
    }
  }
} writeAtExit;

// The GLX library the program loaded: the hack loads it with the scene module (dlopen, out of
// the global scope that RTLD_NEXT searches); GLVND's libGLX, or a libGL of its own.
SwapBuffers RealSwapBuffers() {
  for (const char* name : {"libGLX.so.0", "libGL.so.1"})
    if (void* library = dlopen(name, RTLD_LAZY | RTLD_NOLOAD))
      if (void* found = dlsym(library, "glXSwapBuffers"))
        if (found != reinterpret_cast<void*>(&glXSwapBuffers))
          return reinterpret_cast<SwapBuffers>(found);
  abort();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void glXSwapBuffers(Display* display,
                                                                      GLXDrawable drawable) {
  static const SwapBuffers real = RealSwapBuffers();
  real(display, drawable);
  if (!times)
    times = new FrameTimes;
  else
    times->Mark();
}
