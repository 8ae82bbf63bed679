// sky_backend.h - the two back-end halves of CVL_SKY::Render (internal). sky.cpp tests the mode
// word once and calls one of these with the camera copy that Render owns.
#pragma once

#include "vl_sky.h"

namespace sky_gl {
// Draws the box (building its display list on the first call) with the camera's rotation.
uint32_t Render(CVL_SKY& sky, CVL_CAMERA& camera, bool blend);
// Deletes the list `list` built in `context` if that context is current; true when it did.
// The sky forgets it when it still holds it.
bool ReleaseGeometry(CVL_SKY& sky, void* context, int list);
void* CurrentContext();
}  // namespace sky_gl

namespace sky_d3d9 {
// Draws the box (making its vertex buffer on the first call) with the camera's rotation.
uint32_t Render(CVL_SKY& sky, CVL_CAMERA& camera, bool blend);
// Releases `buffer`, made on `device`, if that device is the open one; true when it did.
// The sky forgets it when it still holds it.
bool ReleaseGeometry(CVL_SKY& sky, void* device, IDirect3DVertexBuffer9* buffer);
}  // namespace sky_d3d9
