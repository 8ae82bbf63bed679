// vl_gfx.h - CVL_GFX: the graphics device, frames, projection and 2D mode.
// The class holds no data: every operation acts on the engine-wide record (vlEngine).
#pragma once

#include "vl_engine.h"

class VELO_API CVL_GFX {
 public:
  // Resets the mode word to 6 (Direct3D 9, 3D) and the distances to 1 and 20000, so engine
  // objects are constructed before the device opens.
  CVL_GFX();
  CVL_GFX(const CVL_GFX&) {}  // copies nothing, writes no engine state
  CVL_GFX& operator=(const CVL_GFX&) { return *this; }
  virtual ~CVL_GFX();

  // Display modes of the current back end.
  bool IsModeSupport(uint16_t width, uint16_t height, uint16_t bitsPerPixel, uint16_t refreshRate);
  int GetBestHZ(uint16_t width, uint16_t height, uint16_t bitsPerPixel, uint16_t maxRefreshRate);

  // Opens the device on the caller's window; 0 or a VL_ERR_ code.
  uint32_t Init(VL_WINDOW window, int mode, uint16_t width, uint16_t height, uint16_t bitsPerPixel,
                uint16_t refreshRate, bool fullScreen);
  void Uninit(VL_WINDOW window);

  void SetProjection(uint16_t width, uint16_t height, float nearDistance, float farDistance);
  void Resize(uint16_t width, uint16_t height);
  void SetClearColor(float r, float g, float b, float a);
  void RenderBegin();
  void RenderFinish();
  void Set2DMode();
  void Finish2DMode();
  void SetProperties();
  void GetViewport(int* width, int* height);
  void MakeScreenShot();
};

extern "C" {
// Draws into the part of the window at x, y (pixels from its top-left corner), width x height,
// until the next call or Init: one window across several monitors draws each monitor's view
// there (after Resize with that part's size, for its aspect). A Reset of the device sets it
// back to the whole window, so it is set again every frame.
VELO_API void VL_SetViewport(int x, int y, int width, int height);
}
