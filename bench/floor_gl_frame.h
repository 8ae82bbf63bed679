// floor_gl_frame.h - the floor's one OpenGL frame (WGL in floor.cpp, GLX in floor_glx.cpp):
// what any drawn frame of the saver needs set up, a blended textured quad and one batch of
// point sprites, over a clear colour that can be seen from outside.
#pragma once

namespace floor_gl {
// An OpenGL entry point by name (wglGetProcAddress, glXGetProcAddressARB).
using ProcAddress = void* (*)(const char* name);
// With the context current: draws the frame into the back buffer (not presented); false when
// point parameters are not offered.
bool DrawFrame(int width, int height, ProcAddress proc);
}  // namespace floor_gl
