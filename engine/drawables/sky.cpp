// sky.cpp - CVL_SKY: defaults, loading a sky set from its XML description or six files, and
// the mode-word test that picks the back end for Render (OpenGL first, then Direct3D 9).
#include "vl_sky.h"

#include <unordered_map>

#include "gfx_backend.h"
#include "sky_backend.h"
#include "sky_xml.h"
#include "texture_texels.h"

namespace {
bool UsesGL() { return (vlEngine.mode & VL_MODE_OPENGL) != 0; }
bool UsesD3D9() { return (vlEngine.mode & VL_MODE_D3D9) != 0; }

// Which sky built which geometry, and in which OpenGL context or on which Direct3D device.
// Copies share the geometry without an entry here, so only the builder ever releases it.
struct Builder {
  bool gl;
  void* owner;                     // HGLRC or IDirect3DDevice9*
  int list;                        // OpenGL: the list built
  IDirect3DVertexBuffer9* buffer;  // Direct3D 9: the buffer made
};
// Never destroyed: skies of static storage may be destroyed after it otherwise.
std::unordered_map<const CVL_SKY*, Builder>& Builders() {
  static auto* builders = new std::unordered_map<const CVL_SKY*, Builder>;
  return *builders;
}

// The Direct3D buffers go with the device that closes; their skies build them anew on the
// next device. (The buffers are managed: a Reset keeps them.)
void ReleaseD3dGeometry() {
  auto& builders = Builders();
  for (auto it = builders.begin(); it != builders.end();) {
    if (!it->second.gl && it->second.owner == vlEngine.device) {
      sky_d3d9::ReleaseGeometry(*const_cast<CVL_SKY*>(it->first), it->second.owner,
                                it->second.buffer);
      it = builders.erase(it);
    } else {
      ++it;
    }
  }
}
void Nothing() {}
const gfx_d3d9::DeviceClient kD3dClient = {Nothing, Nothing, ReleaseD3dGeometry};

// Whether a sky's Direct3D geometry is a buffer that a sky built on the open device (a copy
// of a sky may hold one released with an earlier device).
bool HoldsLiveD3dGeometry(const CVL_SKY& sky) {
  if (sky.geometry == -1) return true;  // nothing held: built on first Render
  for (const auto& entry : Builders())
    if (!entry.second.gl && entry.second.buffer == sky.vertexBuffer &&
        entry.second.owner == vlEngine.device)
      return true;
  return false;
}
}  // namespace

CVL_SKY::CVL_SKY() : geometry(-1), distance(100.0f), vertexBuffer(nullptr) {
  for (float& d : disp) d = 0.001f;
}

// The geometry goes with the sky that built it, while the device it was built on is still
// open. After the device has closed nothing is touched (the textures, too, stay as they are).
CVL_SKY::~CVL_SKY() {
  auto& builders = Builders();
  const auto found = builders.find(this);
  if (found == builders.end()) return;
  const Builder builder = found->second;
  builders.erase(found);
  if (builder.gl) {
    sky_gl::ReleaseGeometry(*this, builder.owner, builder.list);
  } else {
    sky_d3d9::ReleaseGeometry(*this, builder.owner, builder.buffer);
  }
}

uint32_t CVL_SKY::LoadFromXML(const char* path) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  char textures[vl::SKY_PLANE_COUNT][vl::SKY_PATH_SIZE];
  switch (vl::ReadSkyXml(path, distance, disp, textures)) {
    case vl::SKY_XML_OK:
      break;
    case vl::SKY_XML_UNREADABLE:
      return VL_ERR_XML_FILE;
    case vl::SKY_XML_BAD_SET:
    default:
      return VL_ERR_XML_CONTENT;
  }
  return Load(textures[vl::SKY_FRONT], textures[vl::SKY_BACK], textures[vl::SKY_LEFT],
              textures[vl::SKY_RIGHT], textures[vl::SKY_TOP], textures[vl::SKY_BOTTOM]);
}

// Stops at the first image that does not load; the planes before it keep their new images.
uint32_t CVL_SKY::Load(const char* front, const char* back, const char* left, const char* right,
                       const char* top, const char* bottom) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  const char* files[vl::SKY_PLANE_COUNT] = {front, back, left, right, top, bottom};
  for (int plane = 0; plane < vl::SKY_PLANE_COUNT; ++plane) {
    const uint32_t loaded = planes[plane].LoadFromFile(files[plane], true);
    vl::ReleaseTexels(planes[plane]);  // the device has the face now
    if (loaded != VL_OK) return loaded;
  }
  return VL_OK;
}

// Only the first Render takes the distance into the geometry.
void CVL_SKY::SetDistance(float newDistance) { distance = newDistance; }

uint32_t CVL_SKY::Render(CVL_CAMERA camera, bool blend) {
  uint32_t result;
  int before = geometry;
  if (UsesGL()) {
    result = sky_gl::Render(*this, camera, blend);
  } else if (UsesD3D9()) {
    if (!vlEngine.device) return VL_ERR_NO_DEVICE;
    if (!HoldsLiveD3dGeometry(*this)) {
      geometry = before = -1;
      vertexBuffer = nullptr;
    }
    gfx_d3d9::RegisterClient(&kD3dClient);
    result = sky_d3d9::Render(*this, camera, blend);
  } else {
    return VL_ERR_NO_BACKEND;
  }
  if (before == -1 && geometry != -1) {
    Builders()[this] =
        UsesGL() ? Builder{true, sky_gl::CurrentContext(), geometry, nullptr}
                 : Builder{false, static_cast<void*>(vlEngine.device), geometry, vertexBuffer};
  }
  return result;
}
