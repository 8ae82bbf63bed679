// sky_d3d9.cpp - CVL_SKY::Render on Direct3D 9: a managed, write-only buffer of 24 vertices
// (four per plane, triangle strips), drawn with a view built from the camera's three angles
// alone, so the box turns with the camera but never comes nearer. A layer whose faces have tiles
// draws each plane whole inside the screen rectangles of its drawn tiles (layer_tiles.h).
#include <d3dx9.h>

#include <cstring>
#include <utility>
#include <vector>

#include "gfx_d3d9.h"
#include "layer_tiles.h"
#include "pool.h"
#include "sky_backend.h"
#include "sky_geometry.h"

namespace sky_d3d9 {

namespace {

constexpr DWORD kSkyFvf = D3DFVF_XYZ | D3DFVF_TEX1;
constexpr UINT kSkyBytes = vl::SKY_D3D_VERTEX_COUNT * sizeof(vl::SkyD3dVertex);  // 480
constexpr float kDegree = 0.0174532924f;  // pi / 180 in single precision

// The box of a sky on the open device, in this back end's pool of boxes, reached from the sky's
// entry. The buffers are managed: a Reset keeps them. Never destroyed: skies of static storage
// may be destroyed after them otherwise.
struct SkyBox {
  IDirect3DVertexBuffer9* buffer = nullptr;
  // The sky that built it, its entry's owner, which releases the box before it goes. Its
  // vertexBuffer and geometry (the system's fields: the buffer its first Render made, or none)
  // are cleared when the box goes with the device; drawing goes through the box alone.
  CVL_SKY* builder = nullptr;
  // A layer with tiles: per plane, its drawn tiles (the source factor is one here).
  bool tiled = false;
  std::vector<vl::FaceQuad> drawn[vl::SKY_PLANE_COUNT];
};
vl::Pool<SkyBox>& Boxes() {
  static auto* boxes = new vl::Pool<SkyBox>(vl::kDirect3D9PoolIndex);
  return *boxes;
}

// The box on the open device; null when there is none (yet, or any more).
SkyBox* LiveBox(vl::Handle handle) {
  SkyBox* box = Boxes().Get(handle);
  return box && box->buffer ? box : nullptr;
}

bool BoxLive(vl::Handle handle) { return LiveBox(handle) != nullptr; }

// The buffer goes; the sky that built the box holds no released buffer.
void ReleaseBox(SkyBox& box) {
  if (box.buffer) box.buffer->Release();
  if (box.builder && box.builder->vertexBuffer == box.buffer) {
    box.builder->vertexBuffer = nullptr;
    box.builder->geometry = -1;
  }
}

void Release(vl::Handle handle) {
  SkyBox* box = Boxes().Get(handle);
  if (!box) return;
  ReleaseBox(*box);
  Boxes().Remove(handle);
}

void Nothing() {}

// The device closes: every box goes, and its builder builds anew on the next device.
void DropDeviceObjects() {
  Boxes().ForEach([](vl::Handle handle, SkyBox&) { Release(handle); });
}

// A view from the origin: look and up turned by -pitch about x, -heading about y, +roll about z.
void SetRotationView(const CVL_CAMERA& camera) {
  D3DXVECTOR3 look(0, 0, 1), up(0, 1, 0);
  const struct {
    D3DXVECTOR3 axis;
    float angle;
  } turns[] = {
      {D3DXVECTOR3(1, 0, 0), -camera.orientation.x * kDegree},
      {D3DXVECTOR3(0, 1, 0), -camera.orientation.y * kDegree},
      {D3DXVECTOR3(0, 0, 1), camera.orientation.z * kDegree},
  };
  for (const auto& turn : turns) {
    D3DXMATRIX rotation;
    D3DXMatrixRotationAxis(&rotation, &turn.axis, turn.angle);
    D3DXVec3TransformCoord(&look, &look, &rotation);
    D3DXVec3TransformCoord(&up, &up, &rotation);
  }
  D3DXVECTOR3 right;
  D3DXVec3Normalize(&look, &look);
  D3DXVec3Cross(&right, &up, &look);
  D3DXVec3Normalize(&right, &right);
  D3DXVec3Cross(&up, &look, &right);
  D3DXVec3Normalize(&up, &up);

  const D3DXMATRIX view(right.x, up.x, look.x, 0, right.y, up.y, look.y, 0, right.z, up.z, look.z,
                        0, 0, 0, 0, 1);
  vlEngine.device->SetTransform(D3DTS_VIEW, &view);
}

// The drawn tiles of every plane, when all six have tiles.
bool FindTiles(const CVL_SKY& sky, const vl::SkyEntry& entry, SkyBox& box) {
  vl::SkyD3dVertex vertices[vl::SKY_D3D_VERTEX_COUNT];
  vl::BuildSkyVerticesD3d9(sky.distance, vertices);
  for (int plane = 0; plane < vl::SKY_PLANE_COUNT; ++plane) {
    const vl::FaceTiles& tiles = entry.tiles[plane];
    if (tiles.Empty()) return false;
    vl::FaceCorner face[4];
    for (int c = 0; c < 4; ++c) {
      const vl::SkyD3dVertex& v = vertices[4 * plane + c];
      face[c] = {v.u, v.v, v.x, v.y, v.z};
    }
    box.drawn[plane] = vl::TileQuads(face, tiles, vl::LayerBlend::kOne);
  }
  return true;
}

// Clip space from the box's points: the world is the identity, so view x projection (row
// vectors; the same memory as OpenGL's column-major clip-from-object matrix).
void ClipFromBox(IDirect3DDevice9* device, float clipFromFace[16]) {
  D3DXMATRIX view, projection, both;
  device->GetTransform(D3DTS_VIEW, &view);
  device->GetTransform(D3DTS_PROJECTION, &projection);
  D3DXMatrixMultiply(&both, &view, &projection);
  std::memcpy(clipFromFace, &both, sizeof(float) * 16);
}

// Makes and fills the vertex buffer, which the sky's vertexBuffer shows; null when it cannot
// be made.
IDirect3DVertexBuffer9* BuildBox(CVL_SKY& sky) {
  IDirect3DVertexBuffer9* buffer = nullptr;
  if (vlEngine.device->CreateVertexBuffer(kSkyBytes, D3DUSAGE_WRITEONLY, kSkyFvf, D3DPOOL_MANAGED,
                                          &buffer, nullptr) != D3D_OK)
    return nullptr;
  vl::SkyD3dVertex vertices[vl::SKY_D3D_VERTEX_COUNT];
  vl::BuildSkyVerticesD3d9(sky.distance, vertices);
  void* data = nullptr;
  if (FAILED(buffer->Lock(0, kSkyBytes, &data, 0)) || !data) {
    buffer->Release();
    return nullptr;
  }
  std::memcpy(data, vertices, kSkyBytes);
  buffer->Unlock();
  sky.vertexBuffer = buffer;
  sky.geometry = 1;
  return buffer;
}

// The render state, all of it here: the common state (no lighting; stage 0 texture times
// diffuse, which for these uncoloured vertices is the texture alone), then the box's own: the
// faces clamp their texture coordinates, so a filtered edge texel never mixes with the opposite
// edge of its image (a thin line along every edge of the box); blending is on whatever `blend`
// says, with source factor one (and it stays on after the call, as it always has). A tiled
// layer adds the scissor test while it draws.
void SetBoxState(IDirect3DDevice9* device) {
  gfx_d3d9::SetCommonDrawState();
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// Fewer rectangles a face than OpenGL's: every draw here goes through the runtime's command
// thread (Wine's), and past about 16 a face the draws, not the pixels, held the frames back.
constexpr size_t kMostRectsPerFace = 16;

uint32_t Render(CVL_SKY& sky, vl::SkyEntry& entry, CVL_CAMERA& camera, bool blend) {
  IDirect3DDevice9* device = vlEngine.device;
  if (!device) return VL_ERR_NO_DEVICE;
  if (!gfx_d3d9::CanDraw()) return VL_OK;  // the device is lost: nothing is shown anyway
  SetBoxState(device);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  device->SetTransform(D3DTS_WORLD, &identity);
  camera.Apply();
  SetRotationView(camera);

  // Left with the rotation-only view set when the buffer cannot be made; the next call retries.
  // A new box is drawn at once, with the states above.
  SkyBox* box = LiveBox(entry.box);
  SkyBox unpooled;  // drawn this once when the pool is full
  if (!box) {
    Release(entry.box);
    entry.box = vl::kNoHandle;
    unpooled.buffer = BuildBox(sky);
    if (!unpooled.buffer) return VL_ERR_CREATE_VERTEX_BUFFER;
    unpooled.builder = &sky;
    entry.box = Boxes().Add(unpooled);
    box = LiveBox(entry.box);
    if (!box) box = &unpooled;
    box->tiled = blend && vl::LayerTilesOn() && FindTiles(sky, entry, *box);
  }
  IDirect3DVertexBuffer9* buffer = box->buffer;

  // A tiled layer draws each plane whole, but only inside the screen rectangles of its drawn
  // tiles (a scissor test: the same triangles, so the same pixels where it adds something).
  float clipFromFace[16] = {};
  D3DVIEWPORT9 viewport = {};
  if (box->tiled) {
    ClipFromBox(device, clipFromFace);
    device->GetViewport(&viewport);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);  // the tiles' rectangles
  }
  const int view[4] = {0, 0, static_cast<int>(viewport.Width), static_cast<int>(viewport.Height)};
  for (int plane = 0; plane < vl::SKY_PLANE_COUNT; ++plane) {
    sky.planes[plane].Bind();
    if (plane == 0) {
      device->SetStreamSource(0, buffer, 0, sizeof(vl::SkyD3dVertex));
      device->SetFVF(kSkyFvf);
    }
    if (!box->tiled) {
      device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4 * plane, 2);
      continue;
    }
    for (const vl::ScreenRect& r : vl::CoveringRects(box->drawn[plane], clipFromFace, view,
                                                     vl::kCoveringCell, kMostRectsPerFace)) {
      const LONG left = static_cast<LONG>(viewport.X) + r.x;
      const LONG top = static_cast<LONG>(viewport.Y + viewport.Height) - (r.y + r.high);
      const RECT scissor = {left, top, left + r.wide, top + r.high};
      device->SetScissorRect(&scissor);
      device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4 * plane, 2);
    }
  }
  // The scissor test off again: a Clear keeps to the scissor rectangle while it is on.
  if (box->tiled) gfx_d3d9::RestoreCommonStates({D3DRS_SCISSORTESTENABLE});
  camera.Apply();  // the camera's own view again
  return VL_OK;
}

}  // namespace

const vl::SkyOps kOps = {Render, BoxLive, Release};
const gfx_d3d9::DeviceObjects kDeviceObjects = {Nothing, Nothing, DropDeviceObjects};

}  // namespace sky_d3d9
