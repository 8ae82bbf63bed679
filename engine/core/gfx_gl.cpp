// gfx_gl.cpp - the OpenGL 1.x half of CVL_GFX through WGL and GLU: display modes, pixel format
// and context, projection, frames and the 2D pass.
#include "gfx_backend.h"

#include "colour_pack.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {
constexpr UINT kDescriptorSize = 40;  // sizeof(PIXELFORMATDESCRIPTOR)
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == kDescriptorSize, "descriptor size");

bool IsWantedFormat(const PIXELFORMATDESCRIPTOR& pfd, uint16_t bitsPerPixel) {
  const DWORD needed = PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  return (pfd.dwFlags & needed) == needed && pfd.iPixelType == PFD_TYPE_RGBA &&
         pfd.cColorBits == bitsPerPixel && pfd.cDepthBits == 16;
}
// A switch to the mode the desktop already has changes nothing on the screen, yet the display
// may go dark for a moment, and under Wine it costs a full mode set (tens of milliseconds).
bool IsDesktopMode(const DEVMODEA& mode) {
  const DEVMODEA& desktop = vlEngine.desktopMode;
  return mode.dmPelsWidth == desktop.dmPelsWidth && mode.dmPelsHeight == desktop.dmPelsHeight &&
         mode.dmBitsPerPel == desktop.dmBitsPerPel &&
         mode.dmDisplayFrequency == desktop.dmDisplayFrequency;
}
}  // namespace

// A display-settings entry that matches all four values and passes CDS_TEST; it stays in
// displayMode for Init's switch to full screen.
bool gfx_gl::IsModeSupport(uint16_t width, uint16_t height, uint16_t bitsPerPixel,
                           uint16_t refreshRate) {
  DEVMODEA& mode = vlEngine.displayMode;
  for (DWORD i = 0;; ++i) {
    mode = DEVMODEA{};
    mode.dmSize = sizeof(DEVMODEA);
    if (!EnumDisplaySettingsA(nullptr, i, &mode)) return false;
    if (mode.dmPelsWidth == width && mode.dmPelsHeight == height &&
        mode.dmBitsPerPel == bitsPerPixel && mode.dmDisplayFrequency == refreshRate &&
        ChangeDisplaySettingsA(&mode, CDS_TEST) == DISP_CHANGE_SUCCESSFUL)
      return true;
  }
}

// Examines pixel formats 1 .. count - 2 (count as DescribePixelFormat reports it) and keeps the
// first match, else the last one examined.
uint32_t gfx_gl::Open(uint16_t bitsPerPixel, bool fullScreen) {
  HDC hdc = vlEngine.hdc;
  PIXELFORMATDESCRIPTOR pfd = {};
  const int candidates = DescribePixelFormat(hdc, 1, kDescriptorSize, nullptr) - 1;
  for (int index = 1; index < candidates; ++index) {
    if (DescribePixelFormat(hdc, index, kDescriptorSize, &pfd) == 0)
      return VL_ERR_DESCRIBE_PIXEL_FORMAT;
    if (IsWantedFormat(pfd, bitsPerPixel)) break;
  }

  if (!fullScreen) pfd.dwFlags |= PFD_DRAW_TO_WINDOW;
  pfd.nSize = kDescriptorSize;
  pfd.nVersion = 1;
  if (!SetPixelFormat(hdc, ChoosePixelFormat(hdc, &pfd), &pfd)) return VL_ERR_SET_PIXEL_FORMAT;

  vlEngine.hglrc = wglCreateContext(hdc);
  wglMakeCurrent(hdc, vlEngine.hglrc);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

  if (fullScreen && !IsDesktopMode(vlEngine.displayMode) &&
      ChangeDisplaySettingsA(&vlEngine.displayMode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL)
    return VL_ERR_DISPLAY_CHANGE;
  return VL_OK;
}

// Re-applies the saved desktop settings also after a windowed device.
// The Direct3D object that mode questions asked before the back end was chosen goes too.
void gfx_gl::Uninit(HWND window) {
  ChangeDisplaySettingsA(&vlEngine.desktopMode, 0);
  gfx_d3d9::ReleaseModeQuestionsObject();
  if (vlEngine.hglrc) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(vlEngine.hglrc);
    vlEngine.hglrc = nullptr;
  }
  if (vlEngine.hdc) {
    ReleaseDC(window, vlEngine.hdc);
    vlEngine.hdc = nullptr;
  }
}

// Leaves the projection matrix selected.
void gfx_gl::SetProjection(uint16_t width, uint16_t height, float nearDistance, float farDistance) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(65.0, static_cast<double>(width) / static_cast<double>(height), nearDistance,
                 farDistance);
}

void gfx_gl::SelectModelView() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Clamped here as on Direct3D 9, whatever the GL implementation makes of values outside 0..1.
void gfx_gl::SetClearColor(float r, float g, float b, float a) {
  glClearColor(vl::ClampColourComponent(r), vl::ClampColourComponent(g),
               vl::ClampColourComponent(b), vl::ClampColourComponent(a));
}

// Pushes whichever matrix stack is selected; RenderFinish pops the same one.
void gfx_gl::RenderBegin() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  glLoadIdentity();
}

void gfx_gl::RenderFinish() {
  glPopMatrix();
  SwapBuffers(vlEngine.hdc);
}

// Screen pixels of the Init size, origin top-left, y down. Culling is only remembered.
void gfx_gl::Set2DMode() {
  vlEngine.cullFaceWasOn = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
  vlEngine.lightingWasOn = glIsEnabled(GL_LIGHTING) == GL_TRUE;
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, vlEngine.screenWidth, vlEngine.screenHeight, 0.0, -1.0, 100000.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, 0.0f);
  vlEngine.mode = VL_MODE_2D | VL_MODE_OPENGL;
}

// Blend and texturing off and depth test on, whatever they were before the pass.
void gfx_gl::Finish2DMode() {
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  if (vlEngine.lightingWasOn) glEnable(GL_LIGHTING);
  if (vlEngine.cullFaceWasOn) glEnable(GL_CULL_FACE);
  vlEngine.mode = VL_MODE_3D | VL_MODE_OPENGL;
}

uint32_t gfx_gl::MaxTextureSide() {
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  return side > 0 ? static_cast<uint32_t>(side) : 0;
}
