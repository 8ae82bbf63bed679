// VELO.h - umbrella header of the VELO engine.
//
// Back-end dispatch, the one pattern of the engine: each back end is one table of operations
// (engine/core/backend.h). CVL_GFX::Init chooses the table once from its mode argument (the
// OpenGL bit first, then the Direct3D 9 bit) and the device keeps it until Uninit; every
// back-end-dependent operation goes through that table, whatever the mode word holds meanwhile:
//
//     uint32_t CVL_THING::Op(...) {
//       const vl::ThingOps* things = Things();  // the device's table, or the word's before Init
//       if (!things) return VL_ERR_NO_BACKEND;
//       return things->op(*this, ...);
//     }
//
// With no device open, the mode word names the back end (so that VL_PresetMode chooses the one
// IsModeSupport and GetBestHZ ask); when it names none, an operation does no drawing work and
// returns VL_ERR_NO_BACKEND where it has a result. The shared half of a class (thing.cpp) asks
// no question about the back end; each back end's half lives in its own file (thing_gl.cpp,
// thing_d3d9.cpp) and fills its part of that back end's table. Models and lights are OpenGL
// only and call it directly.
#pragma once

#include "vl_api.h"
#include "vl_errors.h"
#include "vl_engine.h"
#include "vl_gfx.h"
#include "vl_texture.h"
#include "vl_timer.h"
#include "vl_plugins.h"
#include "vl_math.h"
#include "vl_camera.h"

#include "vl_window.h"
#include "vl_sprite.h"
#include "vl_particle.h"
#include "vl_sky.h"
#include "vl_prefetch.h"
#include "vl_text.h"
#include "vl_model.h"
#include "vl_sound.h"
#include "vl_failure.h"
