// image_prefetch.cpp - the prefetch queue and its worker threads.
// One queue for the process; workers end as soon as it is empty. The state is never destroyed:
// a worker may still be finishing while the library's statics go at process exit.
#include "image_prefetch.h"

#include <algorithm>
#include <cstdio>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "file_path.h"
#include "heap_block.h"
#include "image_checks.h"
#include "texture_pad.h"
#include "usable_cores.h"

namespace vl {

namespace {

enum class Stage { Queued, Decoding, Done, Failed };

struct Entry {
  Stage stage = Stage::Queued;
  bool judgeTiles = true;  // a sky's face: its tiles are judged too
  PrefetchedImage ready;
};

struct PrefetchState {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, Entry> entries;
  std::map<std::string, FaceTiles> takenTiles;  // of images handed out, until the sky takes them
  std::deque<std::string> queue;
  int workers = 0;
};

PrefetchState& State() {
  static auto* state = new PrefetchState;
  return *state;
}

void FreeImage(SKorIMAGE& image) {
  ::operator delete(image.data);
  image.data = nullptr;
}

void FreePrefetched(PrefetchedImage& ready) {
  FreeImage(ready.image);
  std::vector<unsigned char>().swap(ready.encoded);
  delete[] ready.texels;
  ready.texels = nullptr;
}

// The padding and the conversion to RGBA texels are the loader's largest work after the
// decoding: a worker does them too, for records it can trust. Any other record goes back as it
// came, so that the loader refuses it with its own code.
PrefetchedImage MakeTexels(SKorIMAGE image, bool judgeTiles) {
  PrefetchedImage ready;
  if (CheckImageRecord(image, HeapBlockSize(image.data)) != ImageRecordFault::kNone ||
      !TextureSizeAccepted(static_cast<uint64_t>(image.width), static_cast<uint64_t>(image.height),
                           kImportMaxSide)) {
    ready.image = image;
    return ready;
  }
  ready.width = image.width;
  ready.height = image.height;
  ready.textureWidth = TextureSide(image.width);
  ready.textureHeight = TextureSide(image.height);
  ready.texels = new (std::nothrow) unsigned char[static_cast<size_t>(ready.textureWidth) *
                                                  ready.textureHeight * 4];
  if (!ready.texels) {
    ready.image = image;
    return ready;
  }
  CopyImageToTexels(image.data, image.width, image.height, image.bpp, ready.texels,
                    ready.textureWidth);
  FreeImage(image);
  if (judgeTiles)
    ready.tiles = FindDrawnTiles(ready.texels, ready.textureWidth, ready.textureHeight);
  return ready;
}

// Decodes queued files until none is left. The registry is this thread's own: only the table
// of one registry is read while a plug-in runs, and the WIC importer sets up COM per call.
void Work(std::string folder) {
  PrefetchState& s = State();
  CKorPIC_IPI importers;
  importers.SearchAndAttach(NativePath(folder.c_str()).c_str());
  std::unique_lock<std::mutex> lock(s.mutex);
  while (!s.queue.empty()) {
    const std::string file = s.queue.front();
    s.queue.pop_front();
    auto found = s.entries.find(file);
    if (found == s.entries.end() || found->second.stage != Stage::Queued) continue;
    found->second.stage = Stage::Decoding;
    const bool judgeTiles = found->second.judgeTiles;
    lock.unlock();

    const std::string native = NativePath(file.c_str());
    std::vector<char> path(native.begin(), native.end());  // the registry writes into the path
    path.push_back('\0');
    // The bytes too: a Direct3D texture keeps them to be made again after a Reset, and reading
    // them here keeps that read off the loading thread.
    std::vector<unsigned char> encoded = ReadWholeFile(native.c_str());
    SKorIMAGE image = {};
    const bool decoded = importers.LoadFromFile(path.data(), &image) == 0;
    PrefetchedImage ready;
    if (decoded) {
      ready = MakeTexels(image, judgeTiles);
      ready.encoded = std::move(encoded);
    } else {
      FreeImage(image);
    }

    lock.lock();
    found = s.entries.find(file);
    if (found == s.entries.end() || found->second.stage != Stage::Decoding) {
      FreePrefetched(ready);  // dropped meanwhile
    } else if (decoded) {
      found->second.ready = std::move(ready);
      found->second.stage = Stage::Done;
    } else {
      found->second.stage = Stage::Failed;
    }
    s.changed.notify_all();
  }
  --s.workers;
  s.changed.notify_all();
}

}  // namespace

// A folder opens too on Linux, and tells a size of 2^63 - 1: a size no buffer can have, or one
// whose bytes do not read, is an empty result, never an exception on a worker's thread.
std::vector<unsigned char> ReadWholeFile(const char* path) {
  std::vector<unsigned char> bytes;
  if (std::FILE* in = std::fopen(path, "rb")) {
    if (std::fseek(in, 0, SEEK_END) == 0) {
      const long size = std::ftell(in);
      if (size > 0 && std::fseek(in, 0, SEEK_SET) == 0) {
        try {
          bytes.resize(static_cast<size_t>(size));
          bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
        } catch (const std::exception&) {
          bytes.clear();
        }
        if (std::ferror(in)) std::vector<unsigned char>().swap(bytes);
      }
    }
    std::fclose(in);
  }
  return bytes;
}

void PrefetchImages(const char* pluginFolder, const std::vector<std::string>& files,
                    bool judgeTiles) {
  PrefetchState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  const std::string folder = pluginFolder ? pluginFolder : "";
  for (const std::string& file : files) {
    if (file.empty() || s.entries.count(file)) continue;
    s.entries[file].judgeTiles = judgeTiles;  // a new entry, queued
    s.queue.push_back(file);
  }
  // Sized by the cores the process may use (its affinity), not by the machine's.
  const int wanted = std::min(DecodeWorkerLimit(UsableCores()), static_cast<int>(s.queue.size()));
  while (s.workers < wanted) {
    try {
      std::thread(Work, folder).detach();
    } catch (...) {
      break;
    }
    ++s.workers;
  }
  if (s.workers == 0) {  // no thread at all: the loads decode for themselves
    for (const std::string& file : s.queue) s.entries.erase(file);
    s.queue.clear();
  }
}

bool TakePrefetchedImage(const char* file, PrefetchedImage* prefetched) {
  PrefetchState& s = State();
  std::unique_lock<std::mutex> lock(s.mutex);
  auto found = s.entries.find(file);
  if (found == s.entries.end()) return false;
  // The loads come in the queue's order, so what is asked for is being decoded or next.
  s.changed.wait(lock, [&] {
    found = s.entries.find(file);
    return found == s.entries.end() ||
           (found->second.stage != Stage::Queued && found->second.stage != Stage::Decoding);
  });
  if (found == s.entries.end()) return false;
  const bool done = found->second.stage == Stage::Done;
  if (done) {
    *prefetched = std::move(found->second.ready);
    if (!prefetched->tiles.Empty()) s.takenTiles[file] = std::move(prefetched->tiles);
    prefetched->tiles = FaceTiles();
  }
  s.entries.erase(found);
  return done;
}

bool TakePrefetchedTiles(const char* file, FaceTiles* tiles) {
  PrefetchState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  const auto found = s.takenTiles.find(file);
  if (found == s.takenTiles.end()) return false;
  *tiles = std::move(found->second);
  s.takenTiles.erase(found);
  return true;
}

void DropPrefetchedImages() {
  PrefetchState& s = State();
  std::unique_lock<std::mutex> lock(s.mutex);
  s.queue.clear();
  for (auto& entry : s.entries) FreePrefetched(entry.second.ready);
  s.entries.clear();
  s.takenTiles.clear();
  s.changed.wait(lock, [&] { return s.workers == 0; });
}

}  // namespace vl
