// particle_d3d9.cpp - CVL_PARTICLE on Direct3D 9: points written straight into a write-only
// dynamic buffer of 2048 points, used as a ring of four 512-point segments. A segment is
// locked NOOVERWRITE (points still being drawn stay), the one at 0 DISCARD (the ring wrapped).
#include <d3d9.h>

#include <cstring>
#include <unordered_map>

#include "particle_backend.h"
#include "colour_pack.h"
#include "particle_points.h"

namespace particle_d3d9 {

namespace {

constexpr DWORD kPointFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
struct PointVertex {
  float x, y, z;
  D3DCOLOR colour;
};
static_assert(sizeof(PointVertex) == 16, "point vertices are 16 bytes");

// Points written into the locked segment since the last draw. Engine-wide: one batch at a time.
unsigned pendingPoints = 0;

// Which particle object made which buffer: copies share it, only its maker lets it go.
// Never destroyed, so objects of static storage may outlive it safely.
std::unordered_map<IDirect3DVertexBuffer9*, const CVL_PARTICLE*>& Makers() {
  static auto* makers = new std::unordered_map<IDirect3DVertexBuffer9*, const CVL_PARTICLE*>;
  return *makers;
}

DWORD FloatBits(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// On screen a point is viewport height * size/100 / distance pixels across.
void SetPointState(CVL_PARTICLE& particle) {
  IDirect3DDevice9* device = vlEngine.device;
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);  // the source factor stays the device's
  particle.texture.Bind();
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
  device->SetRenderState(D3DRS_POINTSIZE, FloatBits(particle.size / 100.0f));
  device->SetRenderState(D3DRS_POINTSIZE_MIN, FloatBits(1.0f));
  device->SetRenderState(D3DRS_POINTSCALE_A, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_B, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_C, FloatBits(1.0f));
}

void ResetPointState() {
  IDirect3DDevice9* device = vlEngine.device;
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

// Moves on to the next segment of the ring and locks it.
uint32_t LockNextSegment(CVL_PARTICLE& particle) {
  particle.base = vl::NextSegmentBase(particle.base, particle.flush, particle.capacity);
  void* data = nullptr;
  const DWORD flags = vl::SegmentDiscards(particle.base) ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
  if (FAILED(particle.vertexBuffer->Lock(particle.base * sizeof(PointVertex),
                                         particle.flush * sizeof(PointVertex), &data, flags)))
    return VL_ERR_LOCK_VERTEX_BUFFER;
  particle.writePointer = static_cast<unsigned char*>(data);
  return VL_OK;
}

void WritePoint(CVL_PARTICLE& particle, float x, float y, float z, float r, float g, float b,
                float a) {
  const PointVertex point{x, y, z, vl::PackColour(r, g, b, a)};
  std::memcpy(particle.writePointer, &point, sizeof point);
  particle.writePointer += sizeof point;
}

// Unlocks the segment and draws `count` points from its start.
uint32_t DrawPending(CVL_PARTICLE& particle, unsigned count) {
  IDirect3DDevice9* device = vlEngine.device;
  particle.vertexBuffer->Unlock();
  device->SetStreamSource(0, particle.vertexBuffer, 0, sizeof(PointVertex));
  device->SetFVF(kPointFvf);
  if (FAILED(device->DrawPrimitive(D3DPT_POINTLIST, particle.base, count)))
    return VL_ERR_DRAW_POINTS;
  return VL_OK;
}

}  // namespace

uint32_t Create(CVL_PARTICLE& particle, const char* path) {
  IDirect3DVertexBuffer9* buffer = nullptr;
  if (FAILED(vlEngine.device->CreateVertexBuffer(
          particle.capacity * sizeof(PointVertex),
          D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS, kPointFvf, D3DPOOL_DEFAULT,
          &buffer, nullptr)))
    return VL_ERR_CREATE_VERTEX_BUFFER;
  // The buffer of this object's earlier Create is no longer used.
  auto& makers = Makers();
  const auto earlier = makers.find(particle.vertexBuffer);
  if (earlier != makers.end() && earlier->second == &particle) {
    makers.erase(earlier);
    particle.vertexBuffer->Release();
  }
  particle.vertexBuffer = buffer;
  makers[buffer] = &particle;
  return particle.texture.LoadFromFile(path);
}

// A single point uses up a whole segment.
uint32_t Render(CVL_PARTICLE& particle, float x, float y, float z, float r, float g, float b,
                float a) {
  SetPointState(particle);
  if (const uint32_t locked = LockNextSegment(particle)) return locked;
  WritePoint(particle, x, y, z, r, g, b, a);
  if (const uint32_t drawn = DrawPending(particle, 1)) return drawn;
  pendingPoints = 0;
  ResetPointState();
  return VL_OK;
}

uint32_t RenderMassBegin(CVL_PARTICLE& particle) {
  SetPointState(particle);
  pendingPoints = 0;
  return LockNextSegment(particle);
}

uint32_t RenderMass(CVL_PARTICLE& particle, float x, float y, float z, float r, float g, float b,
                    float a) {
  WritePoint(particle, x, y, z, r, g, b, a);
  if (++pendingPoints < particle.flush) return VL_OK;
  if (const uint32_t drawn = DrawPending(particle, pendingPoints)) return drawn;
  if (const uint32_t locked = LockNextSegment(particle)) return locked;
  pendingPoints = 0;
  return VL_OK;
}

// A batch that ends on a segment boundary has nothing pending: no zero-point draw is issued
// (a device may reject it), the segment is only unlocked.
uint32_t RenderMassFinish(CVL_PARTICLE& particle) {
  if (pendingPoints == 0) {
    particle.vertexBuffer->Unlock();
  } else if (const uint32_t drawn = DrawPending(particle, pendingPoints)) {
    return drawn;
  }
  pendingPoints = 0;
  ResetPointState();
  return VL_OK;
}

}  // namespace particle_d3d9
