// backend_d3d9.cpp - the Direct3D 9 back end: its table of operations, one group per concern.
// Each group lives in its own *_d3d9.cpp file; there is no text on this back end.
#include "backend.h"

#include "camera_backend.h"
#include "gfx_backend.h"
#include "particle_backend.h"
#include "sky_backend.h"
#include "sprite_backend.h"
#include "texture_backend.h"

const vl::BackEnd vl::kDirect3D9BackEnd = {
    "Direct3D 9",       &gfx_d3d9::kOps,      &texture_d3d9::kOps, &camera_d3d9::kOps,
    &sprite_d3d9::kOps, &particle_d3d9::kOps, &sky_d3d9::kOps,     nullptr,
};
