// glx_screen_x11.cpp - the bench programs' GLX context on the whole X screen.
#include "glx_screen.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Puts a current GLX context on the root window, or on a window covering it, and turns termination
// signals into a flag. OpenGlxScreen fills the GlxScreen that CloseGlxScreen later takes apart.
// The handler only sets this flag, which StopAsked and WaitForStop read; CatchStopSignals has to
// run first, or a signal ends the process by its default action.
volatile sig_atomic_t stopAsked = 0;
void OnStop(int) { stopAsked = 1; }

typedef void (*SwapIntervalExt)(Display*, GLXDrawable, int);
typedef int (*SwapIntervalMesa)(unsigned);

}  // namespace

bool OpenGlxScreen(bool vsync, GlxScreen& s) {
  s.display = XOpenDisplay(nullptr);
  if (!s.display) {
    fprintf(stderr, "no X display\n");
    return false;
  }
  const int screen = DefaultScreen(s.display);
  const Window root = RootWindow(s.display, screen);
  s.width = DisplayWidth(s.display, screen);
  s.height = DisplayHeight(s.display, screen);
  int attributes[] = {
      GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE,
      8,        GLX_DEPTH_SIZE,   16,           None};
  XVisualInfo* visual = glXChooseVisual(s.display, screen, attributes);
  if (!visual) {
    fprintf(stderr, "no OpenGL visual\n");
    return false;
  }
  s.window = root;
  // A context can only be made current on a window of a matching visual, so the root serves only
  // if it has the chosen one.
  if (visual->visualid != XVisualIDFromVisual(DefaultVisual(s.display, screen))) {
    XSetWindowAttributes set = {};
    // A visual unlike the parent's needs its own colormap and a border pixel, or XCreateWindow
    // fails with BadMatch.
    set.colormap = XCreateColormap(s.display, root, visual->visual, AllocNone);
    set.override_redirect = True;
    set.border_pixel = 0;
    s.window = XCreateWindow(s.display, root, 0, 0, static_cast<unsigned>(s.width),
                             static_cast<unsigned>(s.height), 0, visual->depth, InputOutput,
                             visual->visual, CWColormap | CWOverrideRedirect | CWBorderPixel, &set);
    XMapRaised(s.display, s.window);
    s.ownWindow = true;
  }
  s.context = glXCreateContext(s.display, visual, nullptr, True);
  XFree(visual);
  if (!s.context || !glXMakeCurrent(s.display, s.window, s.context)) {
    fprintf(stderr, "no GLX context\n");
    return false;
  }
  // glXGetProcAddress answers for any name: only an extension the screen lists is there.
  const char* extensions = glXQueryExtensionsString(s.display, screen);
  // Spaces at both ends make the search match whole names: GLX_EXT_swap_control is not found
  // inside GLX_EXT_swap_control_tear.
  const std::string listed = std::string(" ") + (extensions ? extensions : "") + " ";
  const int interval = vsync ? 1 : 0;
  // EXT sets the interval of a drawable, MESA that of the current context, hence after
  // glXMakeCurrent. With neither listed, the default stays and opening still succeeds.
  if (listed.find(" GLX_EXT_swap_control ") != std::string::npos)
    reinterpret_cast<SwapIntervalExt>(GlxProc("glXSwapIntervalEXT"))(s.display, s.window, interval);
  else if (listed.find(" GLX_MESA_swap_control ") != std::string::npos)
    reinterpret_cast<SwapIntervalMesa>(GlxProc("glXSwapIntervalMESA"))(
        static_cast<unsigned>(interval));
  return true;
}

void CloseGlxScreen(GlxScreen& s) {
  if (!s.display) return;
  glXMakeCurrent(s.display, None, nullptr);
  if (s.context) glXDestroyContext(s.display, s.context);
  if (s.ownWindow) XDestroyWindow(s.display, s.window);
  XCloseDisplay(s.display);
  // Back to null handles, so a second close returns at the first test.
  s = GlxScreen();
}

void* GlxProc(const char* name) {
  return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStop;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool StopAsked() { return stopAsked != 0; }

// Sleeps in 10 ms steps, so a signal landing between test and sleep delays the return by about one
// step.
void WaitForStop() {
  while (!stopAsked) usleep(10000);
}
