// backend_gl.cpp - the OpenGL back end: its table of operations, one group per concern. Each
// group lives in its own *_gl.cpp file; the window system is gfx_gl_win32.cpp.
#include "backend.h"

#include "camera_backend.h"
#include "gfx_backend.h"
#include "particle_backend.h"
#include "sky_backend.h"
#include "sprite_backend.h"
#include "text_backend.h"
#include "texture_backend.h"

const vl::BackEnd vl::kOpenGLBackEnd = {
    "OpenGL",         &gfx_gl::kOps,      &texture_gl::kOps, &camera_gl::kOps,
    &sprite_gl::kOps, &particle_gl::kOps, &sky_gl::kOps,     &text_gl::kOps,
};
