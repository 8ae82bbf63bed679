// glx_screen.h - the Linux bench programs' drawing surface: a GLX context on the whole screen,
// as the hack has it with --root (the root window itself where its visual takes OpenGL, a
// child window of the screen's size and a visual that does where not), and SIGTERM or SIGINT
// as the way to end.
#pragma once

#include <X11/Xlib.h>

#include <GL/glx.h>

struct GlxScreen {
  Display* display = nullptr;
  Window window = 0;  // the drawable: the root window or our child of it
  bool ownWindow = false;
  GLXContext context = nullptr;
  int width = 0, height = 0;
};

// Opens the display, the window and the context (current); vsync asks for swaps at the
// vertical blank (GLX_EXT_swap_control or GLX_MESA_swap_control), else at once. False (and why
// on stderr) when any of them fails.
bool OpenGlxScreen(bool vsync, GlxScreen& screen);
void CloseGlxScreen(GlxScreen& screen);

// An OpenGL entry point by name, for reference_gl::ProcAddress.
void* GlxProc(const char* name);

// SIGTERM and SIGINT end the program: StopAsked() turns true, WaitForStop() returns.
void CatchStopSignals();
bool StopAsked();
void WaitForStop();
