// sky.cpp - CVL_SKY: defaults and loading a sky set from its XML description or six files;
// Render goes to the sky operations of the back end chosen at Init.
#include "vl_sky.h"

#include <utility>

#include "backend.h"
#include "image_prefetch.h"
#include "layer_tiles.h"
#include "load_failure.h"
#include "file_path.h"
#include "pool.h"
#include "sky_backend.h"
#include "sky_xml.h"
#include "texture_texels.h"

namespace {
const vl::SkyOps* Skies() {
  const vl::BackEnd* backEnd = vl::CurrentBackEnd();
  return backEnd ? backEnd->sky : nullptr;
}

// Shared by both back ends: an entry outlives the device (its box does not). Never destroyed:
// skies of static storage may be destroyed after it otherwise.
vl::Pool<vl::SkyEntry>& SkyEntries() {
  static auto* entries = new vl::Pool<vl::SkyEntry>(0);
  return *entries;
}

// The entry this sky made; a new one when it shares its original's (a copy) or has none. Null
// when the pool is full.
vl::SkyEntry* OwnEntry(CVL_SKY& sky) {
  vl::SkyEntry* entry = SkyEntries().Get(sky.poolHandle);
  if (entry && entry->owner == &sky) return entry;
  vl::SkyEntry made;
  made.owner = &sky;
  sky.poolHandle = SkyEntries().Add(std::move(made));
  return SkyEntries().Get(sky.poolHandle);
}

// The sky's box goes, whichever back end built it.
void ReleaseBox(vl::SkyEntry& entry) {
  if (entry.boxMadeBy) entry.boxMadeBy->release(entry.box);
  entry.box = vl::kNoHandle;
  entry.boxMadeBy = nullptr;
}
}  // namespace

CVL_SKY::CVL_SKY()
    : geometry(-1), distance(100.0f), vertexBuffer(nullptr), poolHandle(vl::kNoHandle) {
  for (float& d : disp) d = 0.001f;
}

// The entries and their boxes go with the sky that made them, a box while the device it was
// built on is still open. After the device has closed nothing is touched (the textures, too,
// stay as they are). Copies, which share the entry, release nothing. Every entry of this sky is
// looked for: one whose handle an assignment overwrote goes too.
CVL_SKY::~CVL_SKY() {
  SkyEntries().ForEach([this](vl::Handle handle, vl::SkyEntry& entry) {
    if (entry.owner != this) return;
    ReleaseBox(entry);
    SkyEntries().Remove(handle);
  });
}

uint32_t CVL_SKY::LoadFromXML(const char* path) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  char textures[vl::SKY_PLANE_COUNT][vl::SKY_PATH_SIZE];
  switch (vl::ReadSkyXml(path, distance, disp, textures)) {
    case vl::SKY_XML_OK:
      break;
    case vl::SKY_XML_UNREADABLE: {
      char detail[VL_FAILURE_DETAIL_CHARS];
      const uint32_t fault = vl::FileFault(vl::NativePath(path).c_str(), detail, sizeof detail);
      vl::RecordFailure(VL_ERR_XML_FILE, fault != VL_REASON_NONE ? fault : VL_REASON_NOT_XML, path,
                        detail);
      return VL_ERR_XML_FILE;
    }
    case vl::SKY_XML_BAD_SET:
    default:
      vl::RecordFailure(VL_ERR_XML_CONTENT, VL_REASON_NOT_A_SKY_SET, path);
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
    // The face's tiles, for a layer's geometry: judged by the worker that decoded it, or here.
    vl::FaceTiles tiles;
    if (loaded == VL_OK && !vl::TakePrefetchedTiles(files[plane], &tiles))
      tiles = vl::FindDrawnTiles(planes[plane].pixels, planes[plane].width, planes[plane].height);
    if (loaded == VL_OK)
      if (vl::SkyEntry* entry = OwnEntry(*this)) entry->tiles[plane] = std::move(tiles);
    vl::ReleaseTexels(planes[plane]);  // the device has the face now
    if (loaded != VL_OK) return loaded;
  }
  return VL_OK;
}

// Only the first Render takes the distance into the geometry.
void CVL_SKY::SetDistance(float newDistance) { distance = newDistance; }

// A copy draws the box its original built; where that has none on this device, the copy builds
// one of its own. With the pool full the box is built, drawn and released at once.
uint32_t CVL_SKY::Render(CVL_CAMERA camera, bool blend) {
  const vl::SkyOps* skies = Skies();
  if (!skies) return VL_ERR_NO_BACKEND;
  vl::SkyEntry* entry = SkyEntries().Get(poolHandle);
  const bool shared = entry && entry->owner != this;
  if (!entry || (shared && (entry->boxMadeBy != skies || !skies->boxLive(entry->box))))
    entry = OwnEntry(*this);
  if (!entry) {
    vl::SkyEntry once;
    once.owner = this;
    const uint32_t result = skies->render(*this, once, camera, blend);
    skies->release(once.box);
    return result;
  }
  // A box of the other back end (an earlier device) goes before this one builds its own.
  if (entry->boxMadeBy != skies) {
    ReleaseBox(*entry);
    entry->boxMadeBy = skies;
  }
  return skies->render(*this, *entry, camera, blend);
}
