// VELO.h - umbrella header of the VELO engine.
//
// Back-end dispatch, the one pattern of the engine: every back-end-dependent operation tests
// the mode word once, OpenGL bit first, then the Direct3D 9 bit, and with neither does no
// drawing work (returning VL_ERR_NO_BACKEND where it has a result):
//
//     uint32_t CVL_THING::Op(...) {
//       if (vlEngine.mode & VL_MODE_OPENGL) return thing_gl::Op(...);
//       if (vlEngine.mode & VL_MODE_D3D9) return thing_d3d9::Op(...);
//       return VL_ERR_NO_BACKEND;
//     }
//
// The test sits in the class's shared file (thing.cpp); each half lives in its own file
// (thing_gl.cpp, thing_d3d9.cpp) and asks no further question about the back end. Sprite
// operations that the drawables' docs name test the Direct3D bit first; those say so.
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
