// mp3_scan.cpp — frame-header arithmetic and the scan over a file's bytes.
#include "mp3_scan.h"

#include <cstring>

namespace sva {

namespace {

const int kBitrateV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1};
const int kBitrateV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1};
const int kRateV1[3] = {44100, 48000, 32000};

// The first frame must lie this close to the start (after ID3v2), and this many frames in a
// row must follow it, before the bytes count as MP3: a stray sync pattern in other data is
// rarely followed by two more consistent headers.
constexpr size_t kFirstFrameWindow = 64 * 1024;
constexpr int kConfirmFrames = 3;

bool SameStream(const Mp3FrameHeader& a, const Mp3FrameHeader& b) {
  return a.version == b.version && a.sampleRate == b.sampleRate;
}

size_t SkipId3v2(const uint8_t* bytes, size_t size) {
  size_t pos = 0;
  while (pos + 10 <= size && std::memcmp(bytes + pos, "ID3", 3) == 0) {
    const uint8_t* h = bytes + pos;
    if ((h[6] | h[7] | h[8] | h[9]) & 0x80) break;  // sizes are sync-safe
    size_t tagSize = (size_t(h[6]) << 21) | (size_t(h[7]) << 14) | (size_t(h[8]) << 7) | h[9];
    tagSize += 10;
    if (h[5] & 0x10) tagSize += 10;  // footer
    if (tagSize > size - pos) return size;
    pos += tagSize;
  }
  return pos;
}

// True when a trailing tag starts at pos: the frames end there.
bool IsTrailingTag(const uint8_t* bytes, size_t size, size_t pos) {
  const size_t left = size - pos;
  return (left >= 3 && std::memcmp(bytes + pos, "TAG", 3) == 0) ||
         (left >= 8 && std::memcmp(bytes + pos, "APETAGEX", 8) == 0) ||
         (left >= 6 && std::memcmp(bytes + pos, "LYRICS", 6) == 0);
}

// Counts consistent frames chained from pos (up to want).
int ChainLength(const uint8_t* bytes, size_t size, size_t pos, const Mp3FrameHeader& first,
                int want) {
  int count = 0;
  Mp3FrameHeader h;
  while (count < want && pos + 4 <= size && ParseMp3Header(bytes + pos, h) &&
         SameStream(first, h) && h.frameBytes <= size - pos) {
    ++count;
    pos += h.frameBytes;
  }
  // A stream shorter than the confirmation run counts when it ends cleanly.
  if (count < want && (pos == size || (pos < size && IsTrailingTag(bytes, size, pos))))
    count = want;
  return count;
}

// Finds the next confirmed frame at or after pos; size when none.
size_t FindFrame(const uint8_t* bytes, size_t size, size_t pos, size_t limit,
                 const Mp3FrameHeader* like, Mp3FrameHeader& found) {
  for (; pos + 4 <= size && pos < limit; ++pos) {
    if (bytes[pos] != 0xFF || (bytes[pos + 1] & 0xE0) != 0xE0) continue;
    Mp3FrameHeader h;
    if (!ParseMp3Header(bytes + pos, h)) continue;
    if (like && !SameStream(*like, h)) continue;
    if (ChainLength(bytes, size, pos, h, kConfirmFrames) >= kConfirmFrames) {
      found = h;
      return pos;
    }
  }
  return size;
}

uint32_t Be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// A Xing/Info or VBRI frame carries no audio. For Xing/Info with a LAME extension, reads the
// encoder delay and padding.
bool ReadInfoFrame(const uint8_t* frame, const Mp3FrameHeader& h, Mp3Info& info) {
  const size_t sideInfo = h.version == 1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
  const size_t xing = 4 + sideInfo;
  if (h.frameBytes >= 4 + 32 + 26 && std::memcmp(frame + 36, "VBRI", 4) == 0) return true;
  if (h.frameBytes < xing + 8) return false;
  const uint8_t* x = frame + xing;
  if (std::memcmp(x, "Xing", 4) != 0 && std::memcmp(x, "Info", 4) != 0) return false;
  const uint32_t flags = Be32(x + 4);
  size_t pos = xing + 8;
  if (flags & 1) pos += 4;    // frame count
  if (flags & 2) pos += 4;    // byte count
  if (flags & 4) pos += 100;  // seek table
  if (flags & 8) pos += 4;    // quality
  // LAME extension: 9-byte encoder name, then at +21 the 12-bit delay and 12-bit padding.
  if (pos + 24 <= h.frameBytes &&
      (std::memcmp(frame + pos, "LAME", 4) == 0 || std::memcmp(frame + pos, "Lavc", 4) == 0 ||
       std::memcmp(frame + pos, "Lavf", 4) == 0)) {
    const uint8_t* d = frame + pos + 21;
    info.encoderDelay = (d[0] << 4) | (d[1] >> 4);
    info.encoderPadding = ((d[1] & 0x0F) << 8) | d[2];
    info.gapless = true;
  }
  return true;
}

}  // namespace

bool ParseMp3Header(const uint8_t* p, Mp3FrameHeader& h) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  const int versionBits = (p[1] >> 3) & 3;
  const int layerBits = (p[1] >> 1) & 3;
  const int bitrateIndex = p[2] >> 4;
  const int rateIndex = (p[2] >> 2) & 3;
  if (versionBits == 1 || layerBits != 1 || rateIndex == 3) return false;
  if (bitrateIndex == 0 || bitrateIndex == 15) return false;  // free format is not supported
  h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
  h.sampleRate = kRateV1[rateIndex] / (h.version == 1 ? 1 : h.version == 2 ? 2 : 4);
  h.bitrateKbps = (h.version == 1 ? kBitrateV1 : kBitrateV2)[bitrateIndex];
  h.channels = (p[3] >> 6) == 3 ? 1 : 2;
  h.samplesPerFrame = h.version == 1 ? 1152 : 576;
  const int padding = (p[2] >> 1) & 1;
  h.frameBytes = size_t((h.version == 1 ? 144000 : 72000) * h.bitrateKbps / h.sampleRate + padding);
  return true;
}

uint64_t Mp3Info::TotalSamples() const {
  const uint64_t all = uint64_t(frames.size()) * samplesPerFrame;
  if (!gapless) return all;
  const uint64_t trim = uint64_t(encoderDelay) + encoderPadding;
  return all > trim ? all - trim : 0;
}

bool ScanMp3(const uint8_t* bytes, size_t size, Mp3Info& info) {
  info = Mp3Info();
  const size_t start = SkipId3v2(bytes, size);
  Mp3FrameHeader first;
  const size_t window = start + kFirstFrameWindow < size ? start + kFirstFrameWindow : size;
  size_t pos = FindFrame(bytes, size, start, window, nullptr, first);
  if (pos >= size) return false;
  info.version = first.version;
  info.sampleRate = first.sampleRate;
  info.channels = first.channels;
  info.samplesPerFrame = first.samplesPerFrame;

  bool firstFrame = true;
  size_t covered = 0;
  const size_t firstPos = pos;
  while (pos + 4 <= size) {
    Mp3FrameHeader h;
    if (ParseMp3Header(bytes + pos, h) && SameStream(first, h)) {
      if (h.frameBytes > size - pos) break;  // truncated last frame
      if (!(firstFrame && ReadInfoFrame(bytes + pos, h, info))) {
        info.frames.push_back({pos, h.frameBytes});
        if (h.bitrateKbps > info.maxBitrateKbps) info.maxBitrateKbps = h.bitrateKbps;
      }
      firstFrame = false;
      covered += h.frameBytes;
      pos += h.frameBytes;
      continue;
    }
    if (IsTrailingTag(bytes, size, pos)) break;
    pos = FindFrame(bytes, size, pos + 1, size, &first, h);  // damaged stretch: resync
  }
  if (info.frames.empty()) return false;
  // Mostly frames, or it is some other file with a few sync patterns in it.
  return covered * 2 >= size - firstPos || covered >= 64 * 1024;
}

}  // namespace sva
