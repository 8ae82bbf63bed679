// MPEG audio frame scanning: tags, frame headers, resynchronisation, the LAME header.
#include "fuzz_input.h"
#include "mp3_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 4) {
    sva::Mp3FrameHeader header;
    sva::ParseMp3Header(data, header);
  }
  sva::Mp3Info info;
  if (!sva::ScanMp3(data, size, info)) return 0;
  // Every frame found lies inside the bytes, in order, without overlap.
  size_t end = 0;
  for (const sva::Mp3Frame& frame : info.frames) {
    if (frame.offset < end || frame.size == 0 || frame.size > size ||
        frame.offset > size - frame.size)
      __builtin_trap();
    end = frame.offset + frame.size;
  }
  volatile uint64_t samples = info.TotalSamples();
  (void)samples;
  return 0;
}
