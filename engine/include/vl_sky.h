// vl_sky.h - CVL_SKY: a box of six textured planes drawn around the viewer (a sky box, or a
// layer of fog, clouds or planets with transparent parts). The box turns with the camera and
// never comes nearer. Its geometry is built once, by the first Render.
#pragma once

#include "vl_camera.h"
#include "vl_engine.h"
#include "vl_texture.h"

class VELO_API CVL_SKY {
 public:
  CVL_TEXTURE planes[6];                 // Front, Back, Left, Right, Top, Bottom
  int geometry;                          // -1 until built; then the GL list, or 1 on Direct3D 9
  float distance;                        // box centre to planes: 100 after construction
  float disp[6];                         // per-plane offset (OpenGL only): 0.001 each
  IDirect3DVertexBuffer9* vertexBuffer;  // Direct3D 9: the 24 box vertices
  uint32_t poolHandle;                   // the engine's own: the sky's entry in the pool of skies

  CVL_SKY();
  CVL_SKY(const CVL_SKY&) = default;  // shares textures, geometry and the pool entry
  CVL_SKY& operator=(const CVL_SKY&) = default;
  virtual ~CVL_SKY();

  // Reads a sky-set description (<Sky><Desc type="Box" distance=".."/><FrontPlane texture=".."
  // disp=".."/>...</Sky>) and loads its six images. 0, 1 (not a complete box), 2 (unreadable
  // file) or a texture code; what was read before a failure stays stored.
  uint32_t LoadFromXML(const char* path);
  // Loads six images with linear filtering, stopping at the first failure.
  uint32_t Load(const char* front, const char* back, const char* left, const char* right,
                const char* top, const char* bottom);
  void SetDistance(float distance);  // takes effect only before the first Render
  // Draws the box around the viewer with the camera's rotation only; blend for layers.
  uint32_t Render(CVL_CAMERA camera, bool blend);
};

extern "C" {
// Layers (skies drawn with blend) leave out the tiles of their faces that add nothing to the
// picture (the default). Off, a sky whose geometry is built afterwards draws its faces whole:
// the picture the tiles must not change, for comparisons.
VELO_API void VL_SetLayerTiles(bool on);
}
