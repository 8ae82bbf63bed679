// gfx.cpp - CVL_GFX: the steps shared by both back ends and the one mode-word test per
// operation that picks the back end (OpenGL first, then Direct3D 9).
#include "vl_gfx.h"

#include "gfx_backend.h"
#include "refresh_search.h"

namespace {
bool UsesGL() { return (vlEngine.mode & VL_MODE_OPENGL) != 0; }
bool UsesD3D9() { return (vlEngine.mode & VL_MODE_D3D9) != 0; }
}  // namespace

CVL_GFX::CVL_GFX() {
  vlEngine.mode = VL_MODE_D3D9 | VL_MODE_3D;
  vlEngine.nearPlane = 1.0f;
  vlEngine.farPlane = 20000.0f;
}

CVL_GFX::~CVL_GFX() {}

bool CVL_GFX::IsModeSupport(uint16_t width, uint16_t height, uint16_t bitsPerPixel,
                            uint16_t refreshRate) {
  if (UsesGL()) return gfx_gl::IsModeSupport(width, height, bitsPerPixel, refreshRate);
  if (UsesD3D9()) return gfx_d3d9::IsModeSupport(width, height, bitsPerPixel, refreshRate);
  return false;
}

int CVL_GFX::GetBestHZ(uint16_t width, uint16_t height, uint16_t bitsPerPixel,
                       uint16_t maxRefreshRate) {
  return vl::BestRefreshRate(maxRefreshRate, [&](int rate) {
    return IsModeSupport(width, height, bitsPerPixel, static_cast<uint16_t>(rate));
  });
}

// Steps 1-5 are shared; the pixel-format or adapter-mode search and the device follow per
// back end. What a failure leaves behind is described at each return.
uint32_t CVL_GFX::Init(HWND window, int mode, uint16_t width, uint16_t height,
                       uint16_t bitsPerPixel, uint16_t refreshRate, bool fullScreen) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  // Kept even when a later step fails.
  vlEngine.mode = static_cast<uint32_t>(mode);
  vlEngine.screenWidth = width;
  vlEngine.screenHeight = height;

  vlEngine.desktopMode = DEVMODEA{};
  vlEngine.desktopMode.dmSize = sizeof(DEVMODEA);
  EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &vlEngine.desktopMode);

  if (fullScreen && !IsModeSupport(width, height, bitsPerPixel, refreshRate))
    return VL_ERR_MODE_NOT_OFFERED;  // the device context is not taken

  vlEngine.hdc = GetDC(window);
  if (UsesGL()) return gfx_gl::Open(bitsPerPixel, fullScreen);
  if (UsesD3D9())
    return gfx_d3d9::Open(window, width, height, bitsPerPixel, refreshRate, fullScreen);
  return VL_ERR_NO_BACKEND;
}

void CVL_GFX::Uninit(HWND window) {
  if (UsesGL()) {
    gfx_gl::Uninit(window);
  } else if (UsesD3D9()) {
    gfx_d3d9::Uninit();
  }
}

void CVL_GFX::SetProjection(uint16_t width, uint16_t height, float nearDistance,
                            float farDistance) {
  if (height == 0) height = 1;
  vlEngine.nearPlane = nearDistance;
  vlEngine.farPlane = farDistance;
  if (UsesGL()) {
    gfx_gl::SetProjection(width, height, nearDistance, farDistance);
  } else if (UsesD3D9()) {
    gfx_d3d9::SetProjection(width, height, nearDistance, farDistance);
  }
}

// The back buffer and the size given to Init stay as they are.
void CVL_GFX::Resize(uint16_t width, uint16_t height) {
  SetProjection(width, height, vlEngine.nearPlane, vlEngine.farPlane);
  if (UsesGL()) gfx_gl::SelectModelView();
}

void CVL_GFX::SetClearColor(float r, float g, float b, float a) {
  if (UsesGL()) {
    gfx_gl::SetClearColor(r, g, b, a);
  } else if (UsesD3D9()) {
    vlEngine.clearColor[0] = r;
    vlEngine.clearColor[1] = g;
    vlEngine.clearColor[2] = b;
    vlEngine.clearColor[3] = a;
  }
}

void CVL_GFX::RenderBegin() {
  if (UsesGL()) {
    gfx_gl::RenderBegin();
  } else if (UsesD3D9()) {
    gfx_d3d9::RenderBegin();
  }
}

// Closes a 2D pass that is still open, then presents.
void CVL_GFX::RenderFinish() {
  if (vlEngine.mode & VL_MODE_2D) Finish2DMode();
  if (UsesGL()) {
    gfx_gl::RenderFinish();
  } else if (UsesD3D9()) {
    gfx_d3d9::RenderFinish();
  }
}

// Nothing is pushed twice: a second call in 2D mode does nothing.
void CVL_GFX::Set2DMode() {
  if (vlEngine.mode & VL_MODE_2D) return;
  if (UsesGL()) {
    gfx_gl::Set2DMode();
  } else if (UsesD3D9()) {
    gfx_d3d9::Set2DMode();
  }
}

void CVL_GFX::Finish2DMode() {
  if (UsesGL()) {
    gfx_gl::Finish2DMode();
  } else if (UsesD3D9()) {
    gfx_d3d9::Finish2DMode();
  }
}

void CVL_GFX::SetProperties() {}

// The size given to Init; Resize and SetProjection do not change it.
void CVL_GFX::GetViewport(int* width, int* height) {
  *width = vlEngine.screenWidth;
  *height = vlEngine.screenHeight;
}

// Direct3D 9 only; OpenGL writes nothing.
void CVL_GFX::MakeScreenShot() {
  if (UsesGL()) return;
  if (UsesD3D9()) gfx_d3d9::MakeScreenShot();
}
