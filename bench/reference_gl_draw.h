// reference_gl_draw.h - the reference frame drawn on OpenGL 1.x, free of any window system:
// the WGL (reference_gl.cpp) and GLX (reference_glx.cpp) programs make the context and present.
#pragma once

#include "reference_scene.h"

namespace reference_gl {
// An OpenGL entry point by name (wglGetProcAddress, glXGetProcAddressARB).
using ProcAddress = void* (*)(const char* name);
// With the context current: the viewport, the clear colour and every texture of the scene
// (after which its images may go); false when point parameters are not offered.
bool MakeTextures(const RefScene& scene, int width, int height, ProcAddress proc);
// One frame into the back buffer, not presented.
void DrawFrame(float seconds);
}  // namespace reference_gl
