// gfx.cpp - CVL_GFX: the steps shared by both back ends; each operation goes to the device
// operations of the back end chosen at Init (backend.cpp).
#include "vl_gfx.h"

#include "gfx_backend.h"
#include "refresh_search.h"

namespace {
const vl::GfxOps* Gfx() {
  const vl::BackEnd* backEnd = vl::CurrentBackEnd();
  return backEnd ? backEnd->gfx : nullptr;
}
}  // namespace

namespace {
VL_WINDOW presetWindow = VL_NO_WINDOW;
unsigned presetWindowSerial = 0;
}  // namespace

VL_WINDOW vl::PresetWindow() { return presetWindow; }
unsigned vl::PresetWindowSerial() { return presetWindowSerial; }

void VL_PresetWindow(VL_WINDOW window) {
  presetWindow = window;
  ++presetWindowSerial;
}

void VL_ResizeSurface(uint16_t width, uint16_t height) {
  vlEngine.screenWidth = width;
  vlEngine.screenHeight = height;
  const vl::GfxOps* gfx = Gfx();
  if (gfx && gfx->resizeSurface) gfx->resizeSurface(width, height);
}

CVL_GFX::CVL_GFX() {
  vlEngine.mode = VL_MODE_D3D9 | VL_MODE_3D;
  vlEngine.nearPlane = 1.0f;
  vlEngine.farPlane = 20000.0f;
}

CVL_GFX::~CVL_GFX() {}

bool CVL_GFX::IsModeSupport(uint16_t width, uint16_t height, uint16_t bitsPerPixel,
                            uint16_t refreshRate) {
  const vl::GfxOps* gfx = Gfx();
  return gfx && gfx->isModeSupport(width, height, bitsPerPixel, refreshRate);
}

int CVL_GFX::GetBestHZ(uint16_t width, uint16_t height, uint16_t bitsPerPixel,
                       uint16_t maxRefreshRate) {
  return vl::BestRefreshRate(maxRefreshRate, [&](int rate) {
    return IsModeSupport(width, height, bitsPerPixel, static_cast<uint16_t>(rate));
  });
}

// The back end is chosen here, once, from the mode argument (OpenGL first); the device context,
// the pixel-format or adapter-mode search and the device follow in the back end. What a failure
// leaves behind is described at each return.
uint32_t CVL_GFX::Init(VL_WINDOW window, int mode, uint16_t width, uint16_t height,
                       uint16_t bitsPerPixel, uint16_t refreshRate, bool fullScreen) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  // Kept even when a later step fails.
  vlEngine.mode = static_cast<uint32_t>(mode);
  vlEngine.screenWidth = width;
  vlEngine.screenHeight = height;
  const vl::BackEnd* backEnd = vl::BackEndNamedBy(vlEngine.mode);
  vl::UseBackEnd(backEnd);  // also after a failure: Uninit releases what was taken
  if (!backEnd) return VL_ERR_NO_BACKEND;

  const vl::GfxOps& gfx = *backEnd->gfx;
  gfx.saveDesktopMode();
  if (fullScreen && !gfx.isModeSupport(width, height, bitsPerPixel, refreshRate))
    return VL_ERR_MODE_NOT_OFFERED;  // the device context is not taken
  return gfx.open(window, width, height, bitsPerPixel, refreshRate, fullScreen);
}

// What mode questions made goes too, whichever back end they asked.
void CVL_GFX::Uninit(VL_WINDOW window) {
  if (const vl::GfxOps* gfx = Gfx()) gfx->close(window);
  for (const vl::BackEnd* backEnd : vl::AllBackEnds())
    if (backEnd->gfx->releaseModeQuestions) backEnd->gfx->releaseModeQuestions();
  vl::CloseBackEnd();
}

void CVL_GFX::SetProjection(uint16_t width, uint16_t height, float nearDistance,
                            float farDistance) {
  if (height == 0) height = 1;
  vlEngine.nearPlane = nearDistance;
  vlEngine.farPlane = farDistance;
  if (const vl::GfxOps* gfx = Gfx()) gfx->setProjection(width, height, nearDistance, farDistance);
}

// The back buffer and the size given to Init stay as they are.
void CVL_GFX::Resize(uint16_t width, uint16_t height) {
  SetProjection(width, height, vlEngine.nearPlane, vlEngine.farPlane);
  const vl::GfxOps* gfx = Gfx();
  if (gfx && gfx->selectModelView) gfx->selectModelView();
}

void CVL_GFX::SetClearColor(float r, float g, float b, float a) {
  if (const vl::GfxOps* gfx = Gfx()) gfx->setClearColor(r, g, b, a);
}

void CVL_GFX::RenderBegin() {
  if (const vl::GfxOps* gfx = Gfx()) gfx->renderBegin();
}

// Closes a 2D pass that is still open, then presents.
void CVL_GFX::RenderFinish() {
  if (vl::In2DMode()) Finish2DMode();
  if (const vl::GfxOps* gfx = Gfx()) gfx->renderFinish();
}

// Nothing is pushed twice: a second call in 2D mode does nothing.
void CVL_GFX::Set2DMode() {
  if (vl::In2DMode()) return;
  const vl::GfxOps* gfx = Gfx();
  if (!gfx) return;
  gfx->begin2D();
  vl::Enter2DMode();
}

void CVL_GFX::Finish2DMode() {
  const vl::GfxOps* gfx = Gfx();
  if (!gfx) return;
  gfx->end2D();
  vl::Leave2DMode();
}

void CVL_GFX::SetProperties() {}

// The size given to Init; Resize and SetProjection do not change it.
void CVL_GFX::GetViewport(int* width, int* height) {
  *width = vlEngine.screenWidth;
  *height = vlEngine.screenHeight;
}

void VL_SetViewport(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (const vl::GfxOps* gfx = Gfx()) gfx->setViewport(x, y, width, height);
}

// Direct3D 9 only; OpenGL writes nothing.
void CVL_GFX::MakeScreenShot() {
  const vl::GfxOps* gfx = Gfx();
  if (gfx && gfx->makeScreenShot) gfx->makeScreenShot();
}
