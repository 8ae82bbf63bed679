// vl_sprite.h - CVL_SPRITE: a textured rectangle in screen pixels, cut into equal frames.
// OpenGL compiles each frame into a display list; Direct3D 9 draws through the engine's one
// ID3DXSprite. Rendering switches the engine into 2D mode and leaves it there.
#pragma once

#include "vl_gfx.h"
#include "vl_texture.h"

class VELO_API CVL_SPRITE : public CVL_GFX {
 public:
  CVL_TEXTURE texture;      // the image; width and height are the (padded) texture sizes
  int frameCount;           // frames of the last successful Create; 0 before
  unsigned int frameWidth;  // frame size in pixels
  unsigned int frameHeight;
  uint32_t poolHandle;    // the engine's own (padding): the frame table's entry
  RECT* frames;           // per frame the rectangle the back end draws it from
  RECT anchorRect;        // quad corners relative to the drawing position
  unsigned int listBase;  // OpenGL: frame i is display list listBase + i

  // Constructing a sprite runs the CVL_GFX constructor (mode word reset): construct sprites
  // before the device opens.
  CVL_SPRITE();
  CVL_SPRITE(const CVL_SPRITE&) = default;  // shares the frame table, lists and texture
  CVL_SPRITE& operator=(const CVL_SPRITE&) = default;
  virtual ~CVL_SPRITE();  // the texture goes with its own destructor

  // Cuts the loaded texture into count frames of w x h, row by row; anchor 0..8 (see
  // vl::SpriteAnchorRect), anything else as 0.
  uint32_t Create(unsigned int frameWidth, unsigned int frameHeight, int count, int anchor);
  // Loads the image (nearest-texel filtering) and makes one frame of the whole texture.
  uint32_t LoadFromFile(const char* path);
  uint32_t LoadFromFile(const char* path, unsigned int frameWidth, unsigned int frameHeight,
                        int count);
  uint32_t LoadFromFile(const char* path, unsigned int frameWidth, unsigned int frameHeight,
                        int count, int anchor);
  // Not available: 1 before VL_Init, else VL_ERR_NO_MEMORY_LOAD; loads nothing.
  uint32_t LoadFromMemory(unsigned char* data, unsigned int frameWidth, unsigned int frameHeight,
                          int count);

  // Draws frame `frame` at (x, y), turned clockwise by `angle` degrees about that point.
  uint32_t Render(float x, float y, float angle, int frame);
  // Draws the part `rect` (pixels relative to the frame's top-left) where it lies in the frame.
  uint32_t Render(float x, float y, float angle, int frame, RECT rect);

  uint32_t GetSize(unsigned int* width, unsigned int* height);         // the frame size
  uint32_t GetTextureSize(unsigned int* width, unsigned int* height);  // the texture size
};
