// gfx_d3d9.h - what the Direct3D 9 files of the engine share about the open device (internal):
// whether it can be drawn on, the screenshot queue, and the objects each part keeps on it.
#pragma once

#include <d3d9.h>

#include <initializer_list>

#include "vl_engine.h"

namespace gfx_d3d9 {
// Asks for a shot of the frame; RenderFinish writes it before Present.
void MakeScreenShot();
void WritePendingShots();
void CancelShots();

// Sets every render, stage and sampler state the engine's drawing relies on to the engine's
// values (draw_state_d3d9.cpp); each drawable then sets its own part.
void SetCommonDrawState();
// Puts the named render states back to their common values (what a drawable leaves behind).
void RestoreCommonStates(std::initializer_list<D3DRENDERSTATETYPE> states);
// The device's own state, set when it opens and with each projection: no culling.
void SetDeviceState();
// 2D mode's state: no lighting (the sprite object sets the rest for its batch).
void Set2DState();

// Whether drawing reaches the device now: false with no open device, and while a lost device
// waits to come back (drawables then do nothing, successfully).
bool CanDraw();

// The objects one part of the back end keeps on the device, in its own pool. release: the
// default-pool objects go (before a Reset, and when the device closes); create: they are made
// again after a successful Reset; drop: the device closes, after release - everything else goes
// and no handle reaches an entry any more.
struct DeviceObjects {
  void (*release)();
  void (*create)();
  void (*drop)();
};
}  // namespace gfx_d3d9

namespace texture_d3d9 {
extern const gfx_d3d9::DeviceObjects kDeviceObjects;
}
namespace particle_d3d9 {
extern const gfx_d3d9::DeviceObjects kDeviceObjects;
}
namespace sky_d3d9 {
extern const gfx_d3d9::DeviceObjects kDeviceObjects;
}
