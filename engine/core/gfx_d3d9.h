// gfx_d3d9.h - what the Direct3D 9 files of the engine share about the open device (internal):
// whether it can be drawn on, the objects made on it, and the users that a Reset and the
// device's closing must reach.
#pragma once

#include "vl_engine.h"

#include <unknwn.h>  // IUnknown of the tracked Direct3D resources

namespace gfx_d3d9 {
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
