// gfx_backend.h - the device operations of a back end (internal): what CVL_GFX asks of the back
// end chosen at Init. gfx_gl.cpp and gfx_d3d9.cpp each fill one table.
#pragma once

#include "backend.h"
#include "vl_engine.h"

namespace vl {

struct GfxOps {
  bool (*isModeSupport)(uint16_t width, uint16_t height, uint16_t bitsPerPixel,
                        uint16_t refreshRate);
  // Init's first back-end step: the display settings in force now, kept for Uninit.
  void (*saveDesktopMode)();
  // Init after the full-screen check: the device context, the pixel-format or adapter-mode
  // search and the device.
  uint32_t (*open)(VL_WINDOW window, uint16_t width, uint16_t height, uint16_t bitsPerPixel,
                   uint16_t refreshRate, bool fullScreen);
  void (*close)(VL_WINDOW window);
  // Releases what mode questions made while no device uses it (they may have asked a back end
  // other than the one that opened). May be null.
  void (*releaseModeQuestions)();
  // The largest texture side of the open device or context; 0 when none is open or it does
  // not say.
  uint32_t (*maxTextureSide)();
  void (*setProjection)(uint16_t width, uint16_t height, float nearDistance, float farDistance);
  void (*selectModelView)();  // Resize's last step; may be null
  void (*setClearColor)(float r, float g, float b, float a);
  void (*renderBegin)();
  void (*renderFinish)();
  void (*begin2D)();
  void (*end2D)();
  void (*makeScreenShot)();  // may be null: the back end writes no shots
  // The window has a new size (VL_ResizeSurface); may be null: nothing follows it.
  void (*resizeSurface)(uint16_t width, uint16_t height);
  // The part of the window drawn into, from its top-left corner in pixels.
  void (*setViewport)(int x, int y, int width, int height);
};

// The window VL_PresetWindow named (VL_NO_WINDOW when none), and a number that changes with
// each call, so that what a back end learnt about the window is asked again.
VL_WINDOW PresetWindow();
unsigned PresetWindowSerial();

}  // namespace vl

namespace gfx_gl {
extern const vl::GfxOps kOps;
}
namespace gfx_d3d9 {
extern const vl::GfxOps kOps;
}
