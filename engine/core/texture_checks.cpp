// texture_checks.cpp - the device's texture limit and the size of an importer's pixel buffer,
// fed to the portable image checks.
#include "texture_checks.h"

#include "backend.h"
#include "gfx_backend.h"
#include "heap_block.h"
#include "image_checks.h"

namespace {

// The largest texture side of the open device; the importers' limit with no device.
uint64_t DeviceMaxSide() {
  const vl::BackEnd* backEnd = vl::CurrentBackEnd();
  const uint32_t side = backEnd ? backEnd->gfx->maxTextureSide() : 0;
  return side ? side : vl::kImportMaxSide;
}

}  // namespace

uint32_t texture_checks::BeforeDecode(const char* path) {
  uint32_t width = 0, height = 0;
  if (!vl::ReadDeclaredImageSize(path, &width, &height)) return VL_OK;
  return vl::TextureSizeAccepted(width, height, DeviceMaxSide()) ? VL_OK : VL_ERR_IMAGE_TOO_LARGE;
}

// Importers allocate their buffers with the runtime's operator new, which takes them from the
// runtime's heap: the heap tells how large the buffer really is.
uint32_t texture_checks::AfterDecode(const SKorIMAGE& image) {
  switch (vl::CheckImageRecord(image, vl::HeapBlockSize(image.data))) {
    case vl::ImageRecordFault::kNone:
      break;
    case vl::ImageRecordFault::kBadDepth:
      return VL_ERR_IMAGE_FORMAT;
    default:
      return VL_ERR_IMAGE_RECORD;
  }
  return FitsDevice(image.width, image.height);
}

uint32_t texture_checks::FitsDevice(int32_t width, int32_t height) {
  return vl::TextureSizeAccepted(static_cast<uint64_t>(width), static_cast<uint64_t>(height),
                                 DeviceMaxSide())
             ? VL_OK
             : VL_ERR_IMAGE_TOO_LARGE;
}
