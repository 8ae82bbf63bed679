// vl_engine.h - the engine-wide state record, the mode word and the library's plain exports.
// There is one device per process; all of its state lives in the one SVL_ENGINE instance
// inside VELO.dll (vlEngine). Engine objects are light handles that read and write it.
#pragma once

#include "vl_api.h"
#include "vl_errors.h"

#include <cstdint>

#include "vl_platform.h"

// The Direct3D interfaces the record holds; only the Direct3D 9 files include d3d9.h and d3dx9.h.
// The Linux build has no Direct3D back end: these stay null there.
struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DTexture9;
struct IDirect3DVertexBuffer9;
struct ID3DXSprite;

#include "KorPlugInC.h"  // the container's registries

// Bits of the mode word. Every writer stores the whole word (1/2 from Init, 9/10 from
// Set2DMode, 5/6 from Finish2DMode and the CVL_GFX constructor's 6).
enum : uint32_t {
  VL_MODE_OPENGL = 1,  // OpenGL back end
  VL_MODE_D3D9 = 2,    // Direct3D 9 back end
  VL_MODE_3D = 4,      // perspective drawing (written, never tested)
  VL_MODE_2D = 8,      // screen-space drawing is active
};
constexpr uint32_t VL_MODE_AT_LOAD = 0xFFFFFFFFu;  // the word before any CVL_GFX exists

// The engine-wide record. Field order is part of the interface; drawables use it directly.
struct SVL_ENGINE {
  uint32_t mode = VL_MODE_AT_LOAD;
  bool initialised = false;  // set by VL_Init, never cleared
  int screenWidth = 0;       // size given to the last Init (2D mode, GetViewport)
  int screenHeight = 0;
  float nearPlane = 0.0f;  // perspective distances (CVL_GFX constructor, SetProjection)
  float farPlane = 0.0f;
  IDirect3D9* d3d = nullptr;
  IDirect3DDevice9* device = nullptr;  // every Direct3D call goes to it
  ID3DXSprite* sprite = nullptr;       // the one sprite object, made by Init on Direct3D 9
  VL_DISPLAY_MODE desktopMode{};       // display settings when the last Init began
  VL_DISPLAY_MODE displayMode{};  // enumeration buffer; the full-screen mode after IsModeSupport
  bool cullFaceWasOn = false;     // OpenGL state when 2D mode began
  bool lightingWasOn = false;
  float clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // Direct3D clear colour r, g, b, a
  VL_DEVICE_CONTEXT hdc{};                         // what the OpenGL context draws through
  VL_GL_CONTEXT hglrc{};                           // the OpenGL rendering context
  int shotCounter = 0;                             // number of the next shot%i.png
  CKorPIC_IPI imageImporters;                      // the engine's image-import plug-ins
  CKorPIC_IMI modelImporters;                      // the engine's model-import plug-ins
};

// The one instance, constructed when VELO.dll loads.
extern VELO_API SVL_ENGINE vlEngine;

extern "C" {
// Arms the engine; with showDialog true it first shows the "DIALOG" box and waits for it.
VELO_API void VL_Init(bool showDialog);
// Stores the whole mode word (chooses the back end for mode queries before Init).
VELO_API void VL_PresetMode(int mode);
// The presentation interval the next Init asks for: 1 (the default) presents each frame at a
// vertical blank (OpenGL's swap interval 1 where the driver offers WGL_EXT_swap_control;
// Direct3D 9 presents at once either way); 0 presents at once, as fast as frames are drawn.
VELO_API void VL_PresetSync(int interval);
// Names the window the next Init opens the device on, before the mode questions: on Linux they
// ask about that window's monitor (its refresh rate through XRandR); Windows asks the display
// itself and keeps no window.
VELO_API void VL_PresetWindow(VL_WINDOW window);
// The window the open device draws into has a new size: the 2D pass and GetViewport use it,
// and what the back end draws through follows (on Linux a child window made for the context).
// The projection stays the caller's (CVL_GFX::Resize). Direct3D 9 keeps its back buffer.
VELO_API void VL_ResizeSurface(uint16_t width, uint16_t height);
// The engine version number (data, not a function): 5.
VELO_API extern uint32_t VL_GetVersion;
}
