// backend.h - the back end of the engine, chosen once (internal).
//
// Each back end is one table of operations, grouped by concern (device, textures, camera,
// sprites, particles, sky, text); every group's functions live in that back end's own files
// (gfx_gl.cpp, texture_gl.cpp, ... and gfx_d3d9.cpp, texture_d3d9.cpp, ...), and the two whole
// tables are put together in backend_gl.cpp and backend_d3d9.cpp. The shared half of each engine
// class calls through CurrentBackEnd() and never asks which back end runs. The device holds the
// back end it was opened on; the mode word's back-end bits are read only to choose it (and,
// with no device, for the mode questions): backend.cpp is the one place that reads them.
#pragma once

#include <cstdint>

namespace vl {

struct GfxOps;
struct TextureOps;
struct CameraOps;
struct SpriteOps;
struct ParticleOps;
struct SkyOps;
struct TextOps;

struct BackEnd {
  const char* name;
  const GfxOps* gfx;
  const TextureOps* texture;
  const CameraOps* camera;
  const SpriteOps* sprite;
  const ParticleOps* particle;
  const SkyOps* sky;
  const TextOps* text;  // null: this back end draws no text
};

extern const BackEnd kOpenGLBackEnd;
extern const BackEnd kDirect3D9BackEnd;  // Windows only
// The tables of the back ends this build has, for what every back end is asked (an object that
// goes may hold resources of any; mode questions may have been asked of any). Windows has both
// (backend_list_win32.cpp), Linux OpenGL only (backend_list_posix.cpp).
struct BackEndList {
  const BackEnd* const* first;
  const BackEnd* const* last;
  const BackEnd* const* begin() const { return first; }
  const BackEnd* const* end() const { return last; }
};
BackEndList AllBackEnds();

// The back end named by a mode word, of those this build has: OpenGL first, then Direct3D 9;
// null for neither (on Linux also for the Direct3D 9 bit alone).
const BackEnd* BackEndNamedBy(uint32_t mode);
// The back end that operations use: the one the device was opened on, from Init to Uninit,
// whatever the mode word holds meanwhile; with no device the one the word names (for the mode
// questions asked before Init), null when it names none: the operation then does no drawing
// work.
const BackEnd* CurrentBackEnd();
// Init opens the device on `backEnd` (kept also when the opening fails, so that Uninit releases
// what was taken); Uninit closes it.
void UseBackEnd(const BackEnd* backEnd);
void CloseBackEnd();

// The 2D bit of the mode word. Entering or leaving 2D mode keeps the back-end bits as they are.
bool In2DMode();
void Enter2DMode();  // mode: the back-end bits | VL_MODE_2D
void Leave2DMode();  // mode: the back-end bits | VL_MODE_3D

}  // namespace vl
