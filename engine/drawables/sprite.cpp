// sprite.cpp - CVL_SPRITE: loading, the checks shared by both back ends and the frame table;
// cutting and drawing go to the sprite operations of the back end chosen at Init.
#include "vl_sprite.h"

#include <new>

#include "backend.h"
#include "sprite_backend.h"
#include "texture_texels.h"

namespace {
const vl::SpriteOps* Sprites() {
  const vl::BackEnd* backEnd = vl::CurrentBackEnd();
  return backEnd ? backEnd->sprite : nullptr;
}
bool InRange(const CVL_SPRITE& sprite, int frame) {
  return frame >= 0 && frame < sprite.frameCount;
}
}  // namespace

// ---- frame table ------------------------------------------------------------------------------

namespace sprite_frames {

// One block: the header, then the rectangles. The header takes a multiple of its own alignment,
// which is at least the RECTs' (four bytes), so the rectangles after it stay aligned.
constexpr size_t kHeaderBytes =
    (sizeof(Header) + alignof(Header) - 1) / alignof(Header) * alignof(Header);

RECT* Allocate(const CVL_SPRITE& owner, int count) {
  unsigned char* block =
      new (std::nothrow) unsigned char[kHeaderBytes + sizeof(RECT) * static_cast<size_t>(count)];
  if (!block) return nullptr;
  new (block) Header{&owner, nullptr, count, 0, nullptr};
  return reinterpret_cast<RECT*>(block + kHeaderBytes);
}

Header& HeaderOf(RECT* frames) {
  return *reinterpret_cast<Header*>(reinterpret_cast<unsigned char*>(frames) - kHeaderBytes);
}

void Free(RECT* frames) {
  if (frames) delete[](reinterpret_cast<unsigned char*>(frames) - kHeaderBytes);
}

}  // namespace sprite_frames

// ---- construction ----------------------------------------------------------------------------

CVL_SPRITE::CVL_SPRITE()
    : frameCount(0),
      frameWidth(0),
      frameHeight(0),
      frames(nullptr),
      anchorRect{0, 0, 0, 0},
      listBase(0) {}

// The frame table and lists may be shared with copies, so they stay (they are replaced, and
// released, only by a later Create of this object).
CVL_SPRITE::~CVL_SPRITE() {}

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
  RECT* const previous = frames;
  const uint32_t result = sprites->create(*this, grid, w, h, count);
  if (result != VL_OK) return result;
  sprite_frames::HeaderOf(frames).madeBy = sprites;

  // The frames of the earlier Create are no longer used. A copy's table stays with the sprite
  // that made it.
  if (previous && sprite_frames::HeaderOf(previous).owner == this) {
    const sprite_frames::Header& header = sprite_frames::HeaderOf(previous);
    if (header.madeBy && header.madeBy->releaseFrames) header.madeBy->releaseFrames(header);
    sprite_frames::Free(previous);
  }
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
  return sprites->render(*this, x, y, angle, frame, nullptr);
}

uint32_t CVL_SPRITE::Render(float x, float y, float angle, int frame, RECT rect) {
  if (!InRange(*this, frame)) return VL_ERR_SPRITE_FRAME_INDEX;
  Set2DMode();
  const vl::SpriteOps* sprites = Sprites();
  if (!sprites) return VL_ERR_NO_BACKEND;
  return sprites->render(*this, x, y, angle, frame, &rect);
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
