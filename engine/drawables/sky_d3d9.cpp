// sky_d3d9.cpp - CVL_SKY::Render on Direct3D 9: a managed, write-only buffer of 24 vertices
// (four per plane, triangle strips), drawn with a view built from the camera's three angles
// alone, so the box turns with the camera but never comes nearer.
#include <d3dx9.h>

#include <cstring>
#include <unordered_map>

#include "gfx_d3d9.h"
#include "sky_backend.h"
#include "sky_geometry.h"

namespace sky_d3d9 {

namespace {

constexpr DWORD kSkyFvf = D3DFVF_XYZ | D3DFVF_TEX1;
constexpr UINT kSkyBytes = vl::SKY_D3D_VERTEX_COUNT * sizeof(vl::SkyD3dVertex);  // 480
constexpr float kDegree = 0.0174532924f;  // pi / 180 in single precision

// Which sky made which buffer, on which device. Copies share the buffer without an entry here,
// so only the builder ever releases it. Never destroyed: skies of static storage may be
// destroyed after it otherwise.
struct Builder {
  IDirect3DDevice9* device;
  IDirect3DVertexBuffer9* buffer;
};
std::unordered_map<const CVL_SKY*, Builder>& Builders() {
  static auto* builders = new std::unordered_map<const CVL_SKY*, Builder>;
  return *builders;
}

// Releases `buffer`, made on `device`, if that device is the open one; the sky forgets it when
// it still holds it.
void ReleaseGeometry(CVL_SKY* sky, IDirect3DDevice9* device, IDirect3DVertexBuffer9* buffer) {
  if (!buffer || !device || device != vlEngine.device) return;
  buffer->Release();
  if (sky && sky->vertexBuffer == buffer) {
    sky->vertexBuffer = nullptr;
    sky->geometry = -1;
  }
}

// The buffers go with the device that closes; their skies build them anew on the next device.
// (The buffers are managed: a Reset keeps them.)
void ReleaseAllGeometry() {
  auto& builders = Builders();
  for (auto it = builders.begin(); it != builders.end();) {
    if (it->second.device == vlEngine.device) {
      ReleaseGeometry(const_cast<CVL_SKY*>(it->first), it->second.device, it->second.buffer);
      it = builders.erase(it);
    } else {
      ++it;
    }
  }
}
void Nothing() {}
const gfx_d3d9::DeviceClient kClient = {Nothing, Nothing, ReleaseAllGeometry};

// Whether a sky's geometry is a buffer that a sky built on the open device (a copy of a sky may
// hold one released with an earlier device).
bool HoldsLiveGeometry(const CVL_SKY& sky) {
  if (sky.geometry == -1) return true;  // nothing held: built on first Render
  for (const auto& entry : Builders())
    if (entry.second.buffer == sky.vertexBuffer && entry.second.device == vlEngine.device)
      return true;
  return false;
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

// Makes and fills the vertex buffer; false when it cannot be made.
bool BuildBox(CVL_SKY& sky) {
  IDirect3DVertexBuffer9* buffer = nullptr;
  if (vlEngine.device->CreateVertexBuffer(kSkyBytes, D3DUSAGE_WRITEONLY, kSkyFvf, D3DPOOL_MANAGED,
                                          &buffer, nullptr) != D3D_OK)
    return false;
  vl::SkyD3dVertex vertices[vl::SKY_D3D_VERTEX_COUNT];
  vl::BuildSkyVerticesD3d9(sky.distance, vertices);
  void* data = nullptr;
  if (FAILED(buffer->Lock(0, kSkyBytes, &data, 0)) || !data) {
    buffer->Release();
    return false;
  }
  std::memcpy(data, vertices, kSkyBytes);
  buffer->Unlock();
  sky.vertexBuffer = buffer;
  sky.geometry = 1;
  return true;
}

uint32_t Render(CVL_SKY& sky, CVL_CAMERA& camera, bool /*blend: see the stage below*/) {
  IDirect3DDevice9* device = vlEngine.device;
  if (!device) return VL_ERR_NO_DEVICE;
  if (!HoldsLiveGeometry(sky)) {
    sky.geometry = -1;
    sky.vertexBuffer = nullptr;
  }
  gfx_d3d9::RegisterClient(&kClient);
  if (!gfx_d3d9::CanDraw()) return VL_OK;  // the device is lost: nothing is shown anyway
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  device->SetTransform(D3DTS_WORLD, &identity);
  camera.Apply();
  SetRotationView(camera);

  // Left with the rotation-only view set when the buffer cannot be made; the next call retries.
  // A new box is drawn at once, with the states above.
  if (sky.geometry == -1) {
    if (!BuildBox(sky)) return VL_ERR_CREATE_VERTEX_BUFFER;
    Builders()[&sky] = Builder{device, sky.vertexBuffer};
  }

  // Backup: the faces clamp their texture coordinates, so a filtered edge texel never mixes
  // with the opposite edge of its image (a thin line along every edge of the box).
  DWORD addressU = D3DTADDRESS_WRAP, addressV = D3DTADDRESS_WRAP;
  device->GetSamplerState(0, D3DSAMP_ADDRESSU, &addressU);
  device->GetSamplerState(0, D3DSAMP_ADDRESSV, &addressV);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);

  // Blending is on whatever `blend` says, with the device's source factor (one).
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // Texture times diffuse, also without `blend`: the vertices carry no colour, so the diffuse is
  // opaque white and the faces look as with the device's default stage (texture alone). Left to
  // the default, only the very first frame's box would differ from the layers' stage, and the
  // device would build one more pipeline for that one frame (under Wine a shader link of tens
  // of milliseconds before the first frame shows); every later frame inherits the layers'.
  for (int plane = 0; plane < vl::SKY_PLANE_COUNT; ++plane) {
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    sky.planes[plane].Bind();
    if (plane == 0) {
      device->SetStreamSource(0, sky.vertexBuffer, 0, sizeof(vl::SkyD3dVertex));
      device->SetFVF(kSkyFvf);
    }
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4 * plane, 2);
  }
  // Restore
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, addressU);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, addressV);
  camera.Apply();  // the camera's own view again
  return VL_OK;
}

void Forget(const CVL_SKY& sky) {
  auto& builders = Builders();
  const auto found = builders.find(&sky);
  if (found == builders.end()) return;
  const Builder builder = found->second;
  builders.erase(found);
  ReleaseGeometry(nullptr, builder.device, builder.buffer);
}

}  // namespace

const vl::SkyOps kOps = {Render, Forget};

}  // namespace sky_d3d9
