// sky_backend.h - the two back-end halves of CVL_SKY::Render (internal). sky.cpp tests the mode
// word once and calls one of these with the camera copy that Render owns.
#pragma once

#include "vl_sky.h"

namespace sky_gl {
// Draws the box (building its display list on the first call) with the camera's rotation.
uint32_t Render(CVL_SKY& sky, CVL_CAMERA& camera, bool blend);
// Deletes the box's list if it belongs to the context that is current; true when it did.
bool ReleaseGeometry(CVL_SKY& sky, void* context);
void* CurrentContext();
}  // namespace sky_gl

namespace sky_d3d9 {
// Draws the box (making its vertex buffer on the first call) with the camera's rotation.
uint32_t Render(CVL_SKY& sky, CVL_CAMERA& camera, bool blend);
// Releases the box's vertex buffer if it belongs to the open device; true when it did.
bool ReleaseGeometry(CVL_SKY& sky, void* device);
}  // namespace sky_d3d9
