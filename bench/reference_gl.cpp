// reference_gl.cpp - the reference's OpenGL device through WGL; the frame itself is
// reference_gl_draw.cpp's.
#include <windows.h>

#include <GL/gl.h>

#include "reference_backend.h"
#include "reference_gl_draw.h"

namespace reference_gl {

namespace {

// Keeps the window's device context and the OpenGL context made on it, from Open to Close, for
// Frame to draw and present with. Open sets the pixel format, then the context, then the textures,
// each step resting on the one before. Close tests each handle, so it also tidies up after an Open
// that stopped halfway.
HDC dc = nullptr;
HGLRC context = nullptr;

void* WglProc(const char* name) { return reinterpret_cast<void*>(wglGetProcAddress(name)); }

}  // namespace

bool Open(HWND window, int width, int height, RefScene& scene) {
  dc = GetDC(window);
  PIXELFORMATDESCRIPTOR pfd = {};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 16;
  const int format = ChoosePixelFormat(dc, &pfd);
  if (!format || !SetPixelFormat(dc, format, &pfd)) return false;
  context = wglCreateContext(dc);
  if (!context || !wglMakeCurrent(dc, context)) return false;
  typedef BOOL(WINAPI * SwapIntervalProc)(int);
  // wglGetProcAddress needs a current context. Without the extension the swap interval stays as
  // the driver has it.
  if (auto swapInterval = reinterpret_cast<SwapIntervalProc>(
          reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT"))))
    swapInterval(scene.vsync ? 1 : 0);
  return MakeTextures(scene, width, height, WglProc);
}

void Frame(float seconds) {
  DrawFrame(seconds);
  SwapBuffers(dc);
}

void Close(HWND window) {
  wglMakeCurrent(nullptr, nullptr);
  if (context) wglDeleteContext(context);
  if (dc) ReleaseDC(window, dc);
  context = nullptr;
  dc = nullptr;
}

}  // namespace reference_gl
