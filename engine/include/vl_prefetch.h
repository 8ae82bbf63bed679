// vl_prefetch.h - decoding images (those of sky descriptions, or named files) ahead of their
// loads, on worker threads, while the caller's thread opens the device and loads what comes
// first.
#pragma once

#include "vl_engine.h"

extern "C" {
// Reads the descriptions and queues the images they name, in order, for worker threads that
// decode them with the image importers of pluginFolder. A later texture load of one of these
// files (CVL_SKY::LoadFromXML) takes the decoded image instead of decoding it again; the
// workers make no device calls. A description that cannot be read is skipped (its own load
// reports it). 1 when VL_Init has not been called, else 0.
VELO_API uint32_t VL_PrefetchSkyImages(const char* pluginFolder, const char* const* descriptions,
                                       int count);
// Queues the image files themselves, after what is queued already, for the same workers. A
// later texture load of one of them (CVL_TEXTURE::LoadFromFile, which the particles and the
// sprites use too) takes the decoded image once. 1 when VL_Init has not been called, else 0.
VELO_API uint32_t VL_PrefetchImages(const char* pluginFolder, const char* const* files, int count);
// Frees every prefetched image not taken and waits for the workers to end.
VELO_API void VL_DropPrefetchedImages();
}
