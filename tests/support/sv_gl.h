// sv_gl.h - OpenGL's header for the test programs: the one platform header of the test support
// (on Windows GL/gl.h needs windows.h before it).
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
