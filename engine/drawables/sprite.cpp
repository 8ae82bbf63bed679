// sprite.cpp - CVL_SPRITE: loading, the checks shared by both back ends and the frame table;
// cutting and drawing go to the sprite operations of the back end chosen at Init.
#include "vl_sprite.h"

#include <new>

#include "backend.h"
#include "sprite_backend.h"
#include "texture_backend.h"
#include "texture_texels.h"

namespace {
const vl::SpriteOps* Sprites() {
  const vl::BackEnd* backEnd = vl::CurrentBackEnd();
  return backEnd ? backEnd->sprite : nullptr;
}
bool InRange(const CVL_SPRITE& sprite, int frame) {
  return frame >= 0 && frame < sprite.frameCount;
}

// ---- frame tables ------------------------------------------------------------------------------

// Shared by both back ends: a table outlives the device (its lists do not). Never destroyed:
// sprites of static storage may be destroyed after it otherwise.
vl::Pool<vl::SpriteFrames>& FrameTables() {
  static auto* tables = new vl::Pool<vl::SpriteFrames>(0);
  return *tables;
}

// The sprite's table, when this sprite made it.
void ReleaseOwnFrames(CVL_SPRITE& sprite) {
  const vl::SpriteFrames* frames = FrameTables().Get(sprite.poolHandle);
  if (!frames || frames->owner != &sprite) return;
  if (frames->madeBy->releaseFrames) frames->madeBy->releaseFrames(*frames);
  delete[] frames->table;
  FrameTables().Remove(sprite.poolHandle);
}

}  // namespace

// ---- construction ----------------------------------------------------------------------------

CVL_SPRITE::CVL_SPRITE()
    : frameCount(0),
      frameWidth(0),
      frameHeight(0),
      poolHandle(vl::kNoHandle),
      frames(nullptr),
      anchorRect{0, 0, 0, 0},
      listBase(0) {}

// The frame table, its lists and the texture go with the sprite that made them; copies, which
// share them, release nothing (and draw nothing once the maker has gone).
CVL_SPRITE::~CVL_SPRITE() {
  ReleaseOwnFrames(*this);
  vl::ReleaseTexture(texture);
}

// ---- loading ---------------------------------------------------------------------------------

uint32_t CVL_SPRITE::Create(unsigned int w, unsigned int h, int count, int anchor) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  if (w == 0 || h == 0 || count < 1) return VL_ERR_SPRITE_FRAMES;
  if (texture.width == 0) return VL_ERR_SPRITE_NO_TEXTURE;
  const vl::SpriteGrid grid = vl::SpriteGridOf(texture.width, texture.height, w, h);
  if (!vl::SpriteGridHolds(grid, count)) return VL_ERR_SPRITE_FRAMES;

  const vl::SpriteRect anchored = vl::SpriteAnchorRect(w, h, anchor);
  anchorRect = RECT{anchored.left, anchored.top, anchored.right, anchored.bottom};

  const vl::SpriteOps* sprites = Sprites();
  if (!sprites) return VL_ERR_NO_BACKEND;
  vl::SpriteFrames made{new (std::nothrow) RECT[count], count, vl::kNoHandle, this, sprites};
  if (!made.table) return VL_ERR_OUT_OF_MEMORY;
  sprites->create(*this, grid, w, h, made);

  // The frames of the earlier Create are no longer used. A copy's table stays with the sprite
  // that made it.
  ReleaseOwnFrames(*this);
  poolHandle = FrameTables().Add(made);
  frames = made.table;
  frameWidth = w;
  frameHeight = h;
  frameCount = count;
  return VL_OK;
}

uint32_t CVL_SPRITE::LoadFromFile(const char* path) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  const uint32_t loaded = texture.LoadFromFile(path);
  vl::ReleaseTexels(texture);  // the device has the image now
  if (loaded != VL_OK) return loaded;
  return Create(texture.width, texture.height, 1, 0);
}

uint32_t CVL_SPRITE::LoadFromFile(const char* path, unsigned int w, unsigned int h, int count) {
  return LoadFromFile(path, w, h, count, 0);
}

uint32_t CVL_SPRITE::LoadFromFile(const char* path, unsigned int w, unsigned int h, int count,
                                  int anchor) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  const uint32_t loaded = texture.LoadFromFile(path);
  vl::ReleaseTexels(texture);
  if (loaded != VL_OK) return loaded;
  return Create(w, h, count, anchor);
}

uint32_t CVL_SPRITE::LoadFromMemory(unsigned char*, unsigned int, unsigned int, int) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  return VL_ERR_NO_MEMORY_LOAD;
}

// ---- drawing ---------------------------------------------------------------------------------

uint32_t CVL_SPRITE::Render(float x, float y, float angle, int frame) {
  if (!InRange(*this, frame)) return VL_ERR_SPRITE_FRAME_INDEX;
  Set2DMode();
  const vl::SpriteOps* sprites = Sprites();
  if (!sprites) return VL_ERR_NO_BACKEND;
  const vl::SpriteFrames* table = FrameTables().Get(poolHandle);
  if (!table) return VL_ERR_SPRITE_NO_TEXTURE;  // a copy whose maker has gone
  return sprites->render(*this, *table, x, y, angle, frame, nullptr);
}

uint32_t CVL_SPRITE::Render(float x, float y, float angle, int frame, RECT rect) {
  if (!InRange(*this, frame)) return VL_ERR_SPRITE_FRAME_INDEX;
  Set2DMode();
  const vl::SpriteOps* sprites = Sprites();
  if (!sprites) return VL_ERR_NO_BACKEND;
  const vl::SpriteFrames* table = FrameTables().Get(poolHandle);
  if (!table) return VL_ERR_SPRITE_NO_TEXTURE;
  return sprites->render(*this, *table, x, y, angle, frame, &rect);
}

uint32_t CVL_SPRITE::GetSize(unsigned int* width, unsigned int* height) {
  *width = frameWidth;
  *height = frameHeight;
  return VL_OK;
}

uint32_t CVL_SPRITE::GetTextureSize(unsigned int* width, unsigned int* height) {
  *width = texture.width;
  *height = texture.height;
  return VL_OK;
}
