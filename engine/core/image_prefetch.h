// image_prefetch.h - decoding image files ahead of their texture loads, on worker threads
// (internal). Workers only decode, through an importer registry of their own; every device
// call stays with the thread that loads the texture.
#pragma once

#include <string>
#include <vector>

#include "KorPlugInC.h"
#include "layer_tiles.h"

namespace vl {

// A prefetched file: the padded RGBA texels the texture is made from (texels, textureWidth x
// textureHeight, from operator new[]) and the image's own sides. A record the worker did not
// trust is handed back as decoded instead (texels null, image set) for the loader's checks.
struct PrefetchedImage {
  SKorIMAGE image = {};
  std::vector<unsigned char> encoded;  // the file's bytes as the worker read them
  unsigned char* texels = nullptr;
  uint32_t textureWidth = 0;
  uint32_t textureHeight = 0;
  int32_t width = 0;
  int32_t height = 0;
  FaceTiles tiles;  // of the texels, judged by the worker (a sky's layer leaves out the clear ones)
};

// The whole file; empty when it cannot be read.
std::vector<unsigned char> ReadWholeFile(const char* path);

// Queues the files (in order) and starts workers that decode them with the image importers
// found in pluginFolder; with judgeTiles (a sky's faces) they judge the texels' tiles too.
// Files already queued or decoded are not queued twice.
void PrefetchImages(const char* pluginFolder, const std::vector<std::string>& files,
                    bool judgeTiles);

// True when `file` was prefetched and decoded: the texels (or the untrusted record) are the
// caller's now (waits while it is queued or being decoded). False when it was never queued,
// was dropped or failed: the caller decodes it itself (and meets the failure with its own code).
bool TakePrefetchedImage(const char* file, PrefetchedImage* prefetched);

// The tiles a worker found in the texels of `file`, which TakePrefetchedImage handed out last
// for that file; false when there are none (the caller judges the texels itself).
bool TakePrefetchedTiles(const char* file, FaceTiles* tiles);

// Forgets the queue, frees every decoded image nobody took and waits for the workers to end.
void DropPrefetchedImages();

}  // namespace vl
