// particle_d3d9.cpp - CVL_PARTICLE on Direct3D 9: points written straight into a write-only
// dynamic buffer of 2048 points, used as a ring of four 512-point segments. A segment is
// locked NOOVERWRITE (points still being drawn stay), the one at 0 DISCARD (the ring wrapped).
#include <d3d9.h>

#include <cstring>
#include <vector>

#include "pool.h"

#include "gfx_d3d9.h"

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

// The state of the batch between RenderMassBegin and RenderMassFinish: points go into a locked
// segment, are dropped while the device is lost, or are refused after a failed lock or draw
// (nothing is written through the pointer of an earlier lock).
enum class Batch { kIdle, kWriting, kSkipping, kFailed };
Batch batch = Batch::kIdle;
uint32_t batchError = VL_OK;
// The buffer that Render or the batch writes into: its particle's entry's.
IDirect3DVertexBuffer9* drawBuffer = nullptr;

// Every point buffer made on the open device, in the back end's pool of them. The buffers live
// in the default pool: a Reset releases them and makes them again, under new names. Drawing
// goes through the entry; the vertexBuffer of the particle that made a buffer (the system's
// field: the buffer Create made, or none) follows it, and copies catch up when they draw.
struct PointBuffer {
  IDirect3DVertexBuffer9* buffer;  // null while a Reset has it released, or it cannot be made
  CVL_PARTICLE* maker;             // none once the maker is destroyed
  UINT bytes;
};
vl::Pool<PointBuffer>& Buffers() {
  static auto* buffers = new vl::Pool<PointBuffer>(vl::kDirect3D9PoolIndex);  // outlives statics
  return *buffers;
}

HRESULT MakeBuffer(UINT bytes, IDirect3DVertexBuffer9** buffer) {
  *buffer = nullptr;
  return vlEngine.device->CreateVertexBuffer(
      bytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS, kPointFvf, D3DPOOL_DEFAULT,
      buffer, nullptr);
}

void ReleaseDeviceObjects() {
  Buffers().ForEach([](vl::Handle, PointBuffer& entry) {
    if (!entry.buffer) return;
    entry.buffer->Release();
    entry.buffer = nullptr;
    if (entry.maker) entry.maker->vertexBuffer = nullptr;
  });
  batch = Batch::kIdle;
  drawBuffer = nullptr;
}

// A buffer that cannot be made again stays missing: its particles report a lock failure.
void CreateDeviceObjects() {
  Buffers().ForEach([](vl::Handle, PointBuffer& entry) {
    if (entry.buffer || FAILED(MakeBuffer(entry.bytes, &entry.buffer))) return;
    if (entry.maker) {
      entry.maker->vertexBuffer = entry.buffer;
      entry.maker->base = 0;
    }
  });
}

void DropDeviceObjects() {
  Buffers().ForEach([](vl::Handle handle, PointBuffer& entry) {
    if (entry.buffer) entry.buffer->Release();
    if (entry.maker) entry.maker->vertexBuffer = nullptr;
    Buffers().Remove(handle);
  });
  batch = Batch::kIdle;
  drawBuffer = nullptr;
}

// The particle's buffer on the open device (the one made after a Reset for a copy made
// before it), or none; the particle's vertexBuffer shows it.
IDirect3DVertexBuffer9* CurrentBuffer(CVL_PARTICLE& particle) {
  const PointBuffer* entry = Buffers().Get(particle.poolHandle);
  if (!entry || !entry->buffer) return nullptr;
  particle.vertexBuffer = entry->buffer;
  return entry->buffer;
}

DWORD FloatBits(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The render state of points, all of it here: the common state, then additive blending (source
// and destination factor one) without depth writes, point sprites, world coordinates as they
// are. On screen a point is viewport height * size/100 / distance pixels across.
void SetPointState(CVL_PARTICLE& particle) {
  IDirect3DDevice9* device = vlEngine.device;
  gfx_d3d9::SetCommonDrawState();
  D3DMATRIX identity = {};
  identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  particle.texture.Bind();
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
  device->SetRenderState(D3DRS_POINTSIZE, FloatBits(particle.size / 100.0f));
  device->SetRenderState(D3DRS_POINTSIZE_MIN, FloatBits(1.0f));
  device->SetRenderState(D3DRS_POINTSCALE_A, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_B, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_C, FloatBits(1.0f));
}

// Points end with the point states and blending off and depth writes on: those of the common
// state.
void ResetPointState() {
  if (!vlEngine.device) return;
  gfx_d3d9::RestoreCommonStates({D3DRS_POINTSPRITEENABLE, D3DRS_POINTSCALEENABLE,
                                 D3DRS_ZWRITEENABLE, D3DRS_ALPHABLENDENABLE});
}

// Moves on to the next segment of the ring and locks it.
// A failed lock leaves no write pointer behind.
uint32_t LockNextSegment(CVL_PARTICLE& particle) {
  particle.writePointer = nullptr;
  particle.base = vl::NextSegmentBase(particle.base, particle.flush, particle.capacity);
  void* data = nullptr;
  const DWORD flags = vl::SegmentDiscards(particle.base) ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
  if (FAILED(drawBuffer->Lock(particle.base * sizeof(PointVertex),
                              particle.flush * sizeof(PointVertex), &data, flags)) ||
      !data)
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
  drawBuffer->Unlock();
  particle.writePointer = nullptr;
  device->SetStreamSource(0, drawBuffer, 0, sizeof(PointVertex));
  device->SetFVF(kPointFvf);
  if (FAILED(device->DrawPrimitive(D3DPT_POINTLIST, particle.base, count)))
    return VL_ERR_DRAW_POINTS;
  return VL_OK;
}

uint32_t Create(CVL_PARTICLE& particle, const char* path) {
  if (!vlEngine.device) return VL_ERR_NO_DEVICE;
  const UINT bytes = particle.capacity * sizeof(PointVertex);
  IDirect3DVertexBuffer9* buffer = nullptr;
  if (FAILED(MakeBuffer(bytes, &buffer))) return VL_ERR_CREATE_VERTEX_BUFFER;
  // The buffer of this object's earlier Create is no longer used (a copy's Create leaves the
  // buffer to the particle that made it).
  const PointBuffer* earlier = Buffers().Get(particle.poolHandle);
  if (earlier && earlier->maker == &particle) {
    if (earlier->buffer) earlier->buffer->Release();
    Buffers().Remove(particle.poolHandle);
  }
  particle.vertexBuffer = buffer;
  particle.writePointer = nullptr;
  particle.poolHandle = Buffers().Add(PointBuffer{buffer, &particle, bytes});
  return particle.texture.LoadFromFile(path);
}

void Forget(const CVL_PARTICLE& particle) {
  PointBuffer* entry = Buffers().Get(particle.poolHandle);
  if (entry && entry->maker == &particle) entry->maker = nullptr;
}

// A single point uses up a whole segment.
uint32_t Render(CVL_PARTICLE& particle, float x, float y, float z, float r, float g, float b,
                float a) {
  if (!vlEngine.device) return VL_ERR_NO_DEVICE;
  if (!gfx_d3d9::CanDraw()) return VL_OK;  // the device is lost: nothing is shown anyway
  drawBuffer = CurrentBuffer(particle);
  if (!drawBuffer) return VL_ERR_LOCK_VERTEX_BUFFER;
  SetPointState(particle);
  if (const uint32_t locked = LockNextSegment(particle)) {
    ResetPointState();
    return locked;
  }
  WritePoint(particle, x, y, z, r, g, b, a);
  const uint32_t drawn = DrawPending(particle, 1);
  pendingPoints = 0;
  ResetPointState();
  return drawn;
}

uint32_t RenderMassBegin(CVL_PARTICLE& particle) {
  pendingPoints = 0;
  particle.writePointer = nullptr;
  if (!vlEngine.device) {
    batch = Batch::kFailed;
    batchError = VL_ERR_NO_DEVICE;
    return batchError;
  }
  if (!gfx_d3d9::CanDraw()) {
    batch = Batch::kSkipping;
    return VL_OK;
  }
  drawBuffer = CurrentBuffer(particle);
  if (!drawBuffer) {
    batch = Batch::kFailed;
    batchError = VL_ERR_LOCK_VERTEX_BUFFER;
    return batchError;
  }
  SetPointState(particle);
  batchError = LockNextSegment(particle);
  batch = batchError == VL_OK ? Batch::kWriting : Batch::kFailed;
  if (batchError != VL_OK) ResetPointState();
  return batchError;
}

uint32_t RenderMass(CVL_PARTICLE& particle, float x, float y, float z, float r, float g, float b,
                    float a) {
  if (batch == Batch::kSkipping) return VL_OK;
  if (batch != Batch::kWriting || !particle.writePointer) {
    return batch == Batch::kFailed ? batchError : VL_ERR_LOCK_VERTEX_BUFFER;
  }
  WritePoint(particle, x, y, z, r, g, b, a);
  if (++pendingPoints < particle.flush) return VL_OK;
  pendingPoints = 0;
  uint32_t result = DrawPending(particle, particle.flush);
  if (result == VL_OK) result = LockNextSegment(particle);
  if (result != VL_OK) {
    batch = Batch::kFailed;
    batchError = result;
  }
  return result;
}

// A batch that ends on a segment boundary has nothing pending: no zero-point draw is issued
// (a device may reject it), the segment is only unlocked. A batch that failed reports its
// failure again and unlocks nothing.
uint32_t RenderMassFinish(CVL_PARTICLE& particle) {
  const Batch ending = batch;
  batch = Batch::kIdle;
  if (ending == Batch::kSkipping) return VL_OK;
  if (ending == Batch::kFailed) {
    ResetPointState();
    return batchError;
  }
  if (ending != Batch::kWriting || !particle.writePointer) return VL_ERR_LOCK_VERTEX_BUFFER;
  uint32_t result = VL_OK;
  if (pendingPoints == 0) {
    drawBuffer->Unlock();
    particle.writePointer = nullptr;
  } else {
    result = DrawPending(particle, pendingPoints);
  }
  pendingPoints = 0;
  ResetPointState();
  return result;
}

}  // namespace

const vl::ParticleOps kOps = {
    Create, Render, RenderMassBegin, RenderMass, RenderMassFinish, Forget,
};

const gfx_d3d9::DeviceObjects kDeviceObjects = {ReleaseDeviceObjects, CreateDeviceObjects,
                                                DropDeviceObjects};

}  // namespace particle_d3d9
