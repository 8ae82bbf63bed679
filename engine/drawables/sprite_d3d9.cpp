// sprite_d3d9.cpp - CVL_SPRITE on Direct3D 9: every frame is drawn through the engine's one
// ID3DXSprite as its own Begin/Draw/End batch. The image's top-left lands at the position.
//
// Beyond the plain one-frame, anchor-0, unturned sprite (where this is exactly the ID3DXSprite
// call sequence), the frame's grid cell is the source rectangle, the anchor shifts the
// position as it shifts the OpenGL quad, a part is drawn from its place in the cell, and a
// non-zero angle turns the image clockwise about the position - so both back ends agree.
#include <d3dx9.h>

#include <algorithm>

#include "gfx_d3d9.h"
#include "sprite_backend.h"
#include "texture_backend.h"

namespace sprite_d3d9 {

namespace {

uint32_t Create(CVL_SPRITE& sprite, const vl::SpriteGrid& grid, unsigned w, unsigned h, int count) {
  RECT* table = sprite_frames::Allocate(sprite, count);
  if (!table) return VL_ERR_OUT_OF_MEMORY;
  for (int i = 0; i < count; ++i) {
    const vl::SpriteRect r = vl::SpriteCellRectExclusive(vl::SpriteCellOf(grid, i), w, h);
    table[i] = RECT{r.left, r.top, r.right, r.bottom};
  }
  sprite.frames = table;
  return VL_OK;
}

uint32_t Render(CVL_SPRITE& sprite, float x, float y, float angle, int frame, const RECT* part) {
  if (!vlEngine.device) return VL_ERR_NO_DEVICE;
  if (!gfx_d3d9::CanDraw()) return VL_OK;  // the device is lost: nothing is shown anyway
  ID3DXSprite* batch = vlEngine.sprite;
  if (!batch) return VL_ERR_NO_SPRITE_OBJECT;
  // A texture that went with an earlier device is not drawn from.
  IDirect3DTexture9* image = texture_d3d9::Live(sprite.texture);
  if (!image) return VL_ERR_SPRITE_NO_TEXTURE;
  RECT source = sprite.frames[frame];
  float left = static_cast<float>(sprite.anchorRect.left);
  float top = static_cast<float>(sprite.anchorRect.top);
  if (part) {
    // The part's own rectangle inside the cell, kept inside the texture.
    const LONG w = static_cast<LONG>(sprite.texture.width),
               h = static_cast<LONG>(sprite.texture.height);
    const RECT cell = source;
    source.left = std::clamp<LONG>(cell.left + part->left, 0, w);
    source.top = std::clamp<LONG>(cell.top + part->top, 0, h);
    source.right = std::clamp<LONG>(cell.left + part->right, 0, w);
    source.bottom = std::clamp<LONG>(cell.top + part->bottom, 0, h);
    left += static_cast<float>(source.left - cell.left);
    top += static_cast<float>(source.top - cell.top);
  }

  const D3DXVECTOR3 centre(0, 0, 0);
  batch->Begin(D3DXSPRITE_ALPHABLEND);
  // Begin selects linear filtering; sprite images are loaded for nearest-texel sampling, and
  // linear sampling would bleed neighbouring frames into a frame's edges. End restores the
  // device's own states.
  vlEngine.device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  vlEngine.device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  if (angle == 0.0f) {
    const D3DXVECTOR3 position(x + left, y + top, 0);
    batch->Draw(image, &source, &centre, &position, 0xFFFFFFFF);
  } else {
    // Backup
    D3DXMATRIX saved;
    batch->GetTransform(&saved);
    D3DXMATRIX turn, move, transform;
    D3DXMatrixRotationZ(&turn, D3DXToRadian(angle));
    D3DXMatrixTranslation(&move, x, y, 0);
    D3DXMatrixMultiply(&transform, &turn, &move);  // turn about the position, then place it
    batch->SetTransform(&transform);
    const D3DXVECTOR3 position(left, top, 0);
    batch->Draw(image, &source, &centre, &position, 0xFFFFFFFF);
    batch->End();
    // Restore
    batch->SetTransform(&saved);
    return VL_OK;
  }
  batch->End();
  return VL_OK;
}

}  // namespace

const vl::SpriteOps kOps = {Create, nullptr, Render};

}  // namespace sprite_d3d9
