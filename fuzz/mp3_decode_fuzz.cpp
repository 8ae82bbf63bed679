// MP3 streams decoded by the platform's codec (libmpg123 here) through Mp3Source: the frames
// the scan finds, damaged inside, fed a few at a time, trimmed, read twice (a loop).
#include <vector>

#include "mp3_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int error = 0;
  std::unique_ptr<sva::Mp3Source> source =
      sva::Mp3Source::Create(std::vector<uint8_t>(data, data + size), error);
  if (!source) return 0;
  const int channels = source->Channels();
  if (channels < 1 || channels > 2) __builtin_trap();
  // Never more than the frames hold (after trimming, when the LAME header tells).
  const sva::Mp3Info& info = source->Info();
  const uint64_t most = uint64_t(info.frames.size()) * info.samplesPerFrame;
  std::vector<int16_t> out(1153 * 2);
  for (int pass = 0; pass < 2; ++pass) {
    uint64_t frames = 0;
    size_t got;
    while ((got = source->Read(out.data(), 1153)) != 0) {
      if (got > 1153) __builtin_trap();
      frames += got;
    }
    if (frames > most || (info.gapless && frames > info.TotalSamples())) __builtin_trap();
    if (!source->Rewind()) __builtin_trap();
  }
  return 0;
}
