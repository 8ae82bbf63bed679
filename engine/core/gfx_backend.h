// gfx_backend.h - the two back-end halves of CVL_GFX (internal). gfx.cpp tests the mode word
// once per operation and calls one of these; each half lives in its own file.
#pragma once

#include "vl_engine.h"

#include <unknwn.h>  // IUnknown of the tracked Direct3D resources

namespace gfx_gl {
bool IsModeSupport(uint16_t width, uint16_t height, uint16_t bitsPerPixel, uint16_t refreshRate);
// Init after the device context has been taken: pixel format, context, display switch.
uint32_t Open(uint16_t bitsPerPixel, bool fullScreen);
void Uninit(HWND window);
// The largest texture side of the open context (0 when it does not say).
uint32_t MaxTextureSide();
void SetProjection(uint16_t width, uint16_t height, float nearDistance, float farDistance);
void SelectModelView();
void SetClearColor(float r, float g, float b, float a);
void RenderBegin();
void RenderFinish();
void Set2DMode();
void Finish2DMode();
}  // namespace gfx_gl

namespace gfx_d3d9 {
bool IsModeSupport(uint16_t width, uint16_t height, uint16_t bitsPerPixel, uint16_t refreshRate);
// Init after the device context has been taken: Direct3D object, mode search, device.
uint32_t Open(HWND window, uint16_t width, uint16_t height, uint16_t bitsPerPixel,
              uint16_t refreshRate, bool fullScreen);
void Uninit();
// Releases the Direct3D object that mode questions made, when no device uses it (the OpenGL
// back end's Uninit: its mode questions may have asked Direct3D).
void ReleaseModeQuestionsObject();
// The largest texture side of the open device (0 when it does not say).
uint32_t MaxTextureSide();
void SetProjection(uint16_t width, uint16_t height, float nearDistance, float farDistance);
void RenderBegin();
void RenderFinish();
void Set2DMode();
void Finish2DMode();
// Asks for a shot of the frame; RenderFinish writes it before Present.
void MakeScreenShot();
void WritePendingShots();
void CancelShots();
// Textures made on the device live until it closes: Uninit releases those still tracked, before
// the device itself (a process that ends with live Direct3D objects may be killed under Wine).
void TrackResource(IUnknown* resource);
// Stops tracking; true when the resource was still tracked, i.e. not yet released by Uninit.
bool UntrackResource(IUnknown* resource);
// Whether a resource is tracked: made on the open device and not yet released.
bool IsTracked(const IUnknown* resource);

// Whether drawing reaches the device now: false with no open device, and while a lost device
// waits to come back (drawables then do nothing, successfully).
bool CanDraw();
// Users of resources in the default pool or of device objects of their own: releaseForReset
// runs before the device is Reset (it may run again if Reset fails), recreate after a
// successful Reset, close when the device closes (before the device is released).
struct DeviceClient {
  void (*releaseForReset)();
  void (*recreate)();
  void (*close)();
};
// Registers a client once (a second call with the same record does nothing).
void RegisterClient(const DeviceClient* client);
}  // namespace gfx_d3d9
