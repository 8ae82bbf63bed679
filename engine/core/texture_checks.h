// texture_checks.h - the checks CVL_TEXTURE::LoadFromFile makes around the importer's call.
#pragma once

#include "vl_engine.h"

namespace texture_checks {
// VL_ERR_IMAGE_TOO_LARGE when the file declares sides beyond what a texture may have on the
// open device (or beyond the engine's texture budget); VL_OK otherwise, also for formats whose
// header is not known here (their record is checked after decoding).
uint32_t BeforeDecode(const char* path);
// The record an importer reported as loaded: VL_OK, VL_ERR_IMAGE_FORMAT (depth) or
// VL_ERR_IMAGE_RECORD (no pixels, bad sides, a buffer shorter than the sides need), or
// VL_ERR_IMAGE_TOO_LARGE.
uint32_t AfterDecode(const SKorIMAGE& image);
// VL_ERR_IMAGE_TOO_LARGE when an image of these sides does not fit a texture of the open device
// (or the engine's texture budget); VL_OK otherwise.
uint32_t FitsDevice(int32_t width, int32_t height);
}  // namespace texture_checks
