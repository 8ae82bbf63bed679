// mp3_scan.h — finds the MPEG-1/2/2.5 layer III frames in a file's bytes: skips ID3v2 tags at
// the front and ID3v1/APE/Lyrics tags at the end, confirms the first frame by the ones that
// follow it, resynchronises over damaged stretches, and reads the encoder delay and padding of
// a Xing/Info (LAME) header so that a loop joins without a gap. Portable; decoding is elsewhere.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sva {

struct Mp3FrameHeader {
  int version = 0;  // 1 = MPEG-1, 2 = MPEG-2, 25 = MPEG-2.5
  int sampleRate = 0;
  int bitrateKbps = 0;
  int channels = 0;
  int samplesPerFrame = 0;  // 1152 or 576
  size_t frameBytes = 0;
};

// Decodes a 4-byte layer III header; false for anything else (free-format bit rate included).
bool ParseMp3Header(const uint8_t* p, Mp3FrameHeader& header);

struct Mp3Frame {
  size_t offset;
  size_t size;
};

struct Mp3Info {
  int version = 0;
  int sampleRate = 0;
  int channels = 0;
  int samplesPerFrame = 0;
  int maxBitrateKbps = 0;
  std::vector<Mp3Frame> frames;  // audio frames only (a Xing/Info/VBRI frame is left out)
  bool gapless = false;          // a LAME header gave the two values below
  int encoderDelay = 0;          // samples the encoder put in front
  int encoderPadding = 0;        // samples it added at the end
  // Samples the whole stream decodes to, after trimming delay and padding when known.
  uint64_t TotalSamples() const;
};

// Scans the bytes; false when they hold no credible MP3 stream.
bool ScanMp3(const uint8_t* bytes, size_t size, Mp3Info& info);

}  // namespace sva
