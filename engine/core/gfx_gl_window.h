// gfx_gl_window.h - what the OpenGL back end needs of the window system (internal): display
// modes, a context for the caller's window, presenting, extension entry points. One platform
// file implements it (gfx_gl_win32.cpp: WGL, pixel formats and the display settings of Win32;
// gfx_gl_x11.cpp: GLX on an X window); nothing here names a type of the window system beyond
// the engine's own window handle (vl_platform.h).
#pragma once

#include <cstdint>

#include "vl_platform.h"

namespace gl_window {

// ---- display modes ----
// Keeps the display settings in force now; LeaveFullScreen goes back to them.
void SaveDesktopMode();
// Whether the display offers that full-screen mode; when it does, the mode is kept for
// EnterFullScreen.
bool IsModeOffered(uint16_t width, uint16_t height, uint16_t bitsPerPixel, uint16_t refreshRate);
// Switches to the mode IsModeOffered kept (no switch when the desktop has it already); false
// when the switch failed.
bool EnterFullScreen();
// Back to the saved desktop mode (also after a windowed device).
void LeaveFullScreen();

// ---- the context ----
// Takes the window's drawing surface, gives it a double-buffered RGBA pixel format with 16
// depth bits and the colour bits asked for, and makes a context current on it. VL_OK, or
// VL_ERR_DESCRIBE_PIXEL_FORMAT / VL_ERR_SET_PIXEL_FORMAT (the surface stays taken until
// DestroyContext).
uint32_t CreateContext(const VL_WINDOW& window, uint16_t bitsPerPixel, bool fullScreen);
// Releases the context and the window's surface; harmless when there are none.
void DestroyContext(const VL_WINDOW& window);
bool HasContext();
bool MakeCurrent();
// The context current on this thread (null when none): lists and names belong to it.
void* CurrentContext();
void SwapBuffers();
// Once a frame, before it draws: a window that has gone (its owner destroyed it) is let go of,
// and the context with it, so that nothing draws or presents into it any more: the frame's
// calls then do nothing.
void CheckSurface();
// The window has a new size: what the context draws into follows it.
void ResizeSurface(uint16_t width, uint16_t height);
// Frames between two presents (0: as fast as possible); false when the system cannot set it.
bool SetSwapInterval(int frames);
// An OpenGL entry point of the current context; null when it has none.
void* GetProcAddress(const char* name);

}  // namespace gl_window
