// gfx_gl.cpp - the OpenGL 1.x half of CVL_GFX with GLU: display modes and the context (through
// the window-system file, gfx_gl_win32.cpp), projection, frames and the 2D pass.
#include "gfx_backend.h"

#include "colour_pack.h"
#include "gfx_gl_window.h"
#include "gl_draw_state.h"
#include "gl_names.h"
#include "present_interval.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace gfx_gl {

namespace {

bool IsModeSupport(uint16_t width, uint16_t height, uint16_t bitsPerPixel, uint16_t refreshRate) {
  return gl_window::IsModeOffered(width, height, bitsPerPixel, refreshRate);
}

// After a failure the device context (and after a failed display switch the context) stays
// until Uninit.
uint32_t Open(VL_WINDOW window, uint16_t, uint16_t, uint16_t bitsPerPixel, uint16_t,
              bool fullScreen) {
  if (const uint32_t failed = gl_window::CreateContext(window, bitsPerPixel, fullScreen))
    return failed;
  // One frame per vertical blank where the system offers swap control (no tearing, no frames
  // the display never shows), unless VL_PresetSync asked for frames at once.
  gl_window::SetSwapInterval(vl::PresentInterval());
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  if (fullScreen && !gl_window::EnterFullScreen()) return VL_ERR_DISPLAY_CHANGE;
  return VL_OK;
}

// Re-applies the saved desktop settings also after a windowed device. The context takes its
// names with it: no handle reaches them any more.
void Close(VL_WINDOW window) {
  gl_names::ForgetAll();
  gl_window::LeaveFullScreen();
  gl_window::DestroyContext(window);
}

uint32_t MaxTextureSide() {
  if (!gl_window::HasContext()) return 0;
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  return side > 0 ? static_cast<uint32_t>(side) : 0;
}

// Leaves the projection matrix selected.
void SetProjection(uint16_t width, uint16_t height, float nearDistance, float farDistance) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(65.0, static_cast<double>(width) / static_cast<double>(height), nearDistance,
                 farDistance);
}

void SelectModelView() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Clamped here as on Direct3D 9, whatever the GL implementation makes of values outside 0..1.
void SetClearColor(float r, float g, float b, float a) {
  glClearColor(vl::ClampColourComponent(r), vl::ClampColourComponent(g),
               vl::ClampColourComponent(b), vl::ClampColourComponent(a));
}

// Pushes whichever matrix stack is selected; RenderFinish pops the same one.
void RenderBegin() {
  // A window gone since the last frame is let go of: this frame's calls then draw nothing.
  gl_window::CheckSurface();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  glLoadIdentity();
}

void RenderFinish() {
  glPopMatrix();
  gl_window::SwapBuffers();
}

// Screen pixels of the Init size, origin top-left, y down. Culling is only remembered.
void Begin2D() {
  vlEngine.cullFaceWasOn = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
  vlEngine.lightingWasOn = glIsEnabled(GL_LIGHTING) == GL_TRUE;
  gl_state::Set2DState();
  gl_state::BeginScreenPass(vlEngine.screenWidth, vlEngine.screenHeight, 100000.0, 0.0f, 0.0f);
}

// Blend and texturing off and depth test on, whatever they were before the pass.
void End2D() { gl_state::EndScreenPass(vlEngine.cullFaceWasOn, vlEngine.lightingWasOn); }

// OpenGL counts rows from the bottom of the window (the size given to Init).
void SetViewport(int x, int y, int width, int height) {
  glViewport(x, vlEngine.screenHeight - y - height, width, height);
}

}  // namespace

const vl::GfxOps kOps = {
    IsModeSupport,               // isModeSupport
    gl_window::SaveDesktopMode,  // saveDesktopMode
    Open,                        // open
    Close,                       // close
    nullptr,                     // releaseModeQuestions: none made
    MaxTextureSide,              // maxTextureSide
    SetProjection,               // setProjection
    SelectModelView,             // selectModelView
    SetClearColor,               // setClearColor
    RenderBegin,                 // renderBegin
    RenderFinish,                // renderFinish
    Begin2D,                     // begin2D
    End2D,                       // end2D
    nullptr,                     // makeScreenShot: no shots on OpenGL
    gl_window::ResizeSurface,    // resizeSurface
    SetViewport,                 // setViewport
};

}  // namespace gfx_gl
