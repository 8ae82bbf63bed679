// RIFF WAVE files: the header and every sample of the data chunk, read twice (a loop).
#include <vector>

#include "fuzz_input.h"
#include "wave_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sva::LooksLikeWave(data, size);
  sva::WaveFormat format;
  if (!sva::ParseWave(data, size, format)) return 0;
  if (format.dataOffset > size || format.dataBytes > size - format.dataOffset) __builtin_trap();
  std::unique_ptr<sva::WaveSource> source =
      sva::WaveSource::Create(std::vector<uint8_t>(data, data + size));
  if (!source) return 0;
  const int channels = source->Channels();
  if (channels < 1 || channels > 2) __builtin_trap();
  std::vector<int16_t> out(257 * 2);
  for (int pass = 0; pass < 2; ++pass) {
    while (source->Read(out.data(), 257) != 0) {
    }
    source->Rewind();
  }
  return 0;
}
