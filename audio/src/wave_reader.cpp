// wave_reader.cpp — walks the RIFF chunks: "fmt " gives the format, "data" the samples.
#include "wave_reader.h"

#include <cstring>

namespace sva {

namespace {
// Assembled byte by byte, so p needs no alignment. The top byte is widened to unsigned first,
// because shifting a value of 0x80 or more by 24 would not fit an int.
uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
}  // namespace

// The length test comes first and keeps both comparisons inside the bytes. The RIFF size field
// between the two tags is not looked at.
bool LooksLikeWave(const uint8_t* bytes, size_t size) {
  return size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

// Walks the chunks until the first "data" chunk that follows a valid "fmt ". Use format only after
// a true result, since a refused file may already have filled some of its fields.
bool ParseWave(const uint8_t* bytes, size_t size, WaveFormat& format) {
  if (!LooksLikeWave(bytes, size)) return false;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* chunk = bytes + pos;
    const uint32_t chunkSize = Le32(chunk + 4);
    const size_t body = pos + 8;
    const size_t available = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // Checks the declared size as well as the bytes really present, because the fields read
      // below reach up to offset 15.
      if (chunkSize < 16 || available < 16) return false;
      const uint8_t* f = bytes + body;
      uint16_t tag = Le16(f);
      // WAVE_FORMAT_EXTENSIBLE: the sub-format's first two bytes hold the real tag.
      if (tag == kFormatExtensible && chunkSize >= 40 && available >= 40) tag = Le16(f + 24);
      format.channels = Le16(f + 2);
      format.sampleRate = int(Le32(f + 4));
      format.bitsPerSample = Le16(f + 14);
      if (tag != kFormatPcm) return false;
      // Together with the bit depth check, this keeps a frame between 1 and 4 bytes, so the
      // division by frameBytes below never meets zero.
      if (format.channels < 1 || format.channels > 2) return false;
      if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
      if (format.sampleRate < 1000 || format.sampleRate > 384000) return false;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return false;
      // A truncated file keeps what is there; the size field may overstate it.
      size_t bytesInData = chunkSize < available ? chunkSize : available;
      const size_t frameBytes = size_t(format.channels) * (format.bitsPerSample / 8);
      format.dataOffset = body;
      // Rounds down to whole frames: 5 bytes of 16-bit stereo keep 4, a single frame.
      format.dataBytes = bytesInData / frameBytes * frameBytes;
      return true;
    }
    // Chunks are padded to an even size.
    const uint64_t next = uint64_t(body) + chunkSize + (chunkSize & 1);
    // The sum is 64-bit so that a huge size field cannot wrap round and send the walk backwards. A
    // chunk of 3 bytes moves pos on by 12: header, body and one pad byte.
    if (next > size) break;
    pos = size_t(next);
  }
  return false;
}

std::unique_ptr<WaveSource> WaveSource::Create(std::vector<uint8_t> bytes) {
  WaveFormat format;
  // Parsed before the move, while bytes still holds the file; format stores an offset and no
  // pointer, so it stays valid afterwards.
  if (!ParseWave(bytes.data(), bytes.size(), format)) return nullptr;
  return std::unique_ptr<WaveSource>(new WaveSource(std::move(bytes), format));
}

size_t WaveSource::Read(int16_t* out, size_t maxFrames) {
  const size_t sampleBytes = size_t(format_.bitsPerSample / 8);
  const size_t frameBytes = sampleBytes * format_.channels;
  // position_ advances by whole frames and never passes dataBytes, so the subtraction cannot wrap,
  // and at the end it gives 0 frames.
  size_t frames = (format_.dataBytes - position_) / frameBytes;
  if (frames > maxFrames) frames = maxFrames;
  const uint8_t* p = bytes_.data() + format_.dataOffset + position_;
  const size_t values = frames * format_.channels;
  for (size_t i = 0; i < values; ++i) {
    // Centres 8-bit values on zero and scales them to 16 bits: 0 becomes -32768, 128 becomes 0 and
    // 255 becomes 32512.
    if (sampleBytes == 1)
      out[i] = int16_t((int(p[i]) - 128) * 256);  // 8-bit WAVE is unsigned
    else
      out[i] = int16_t(Le16(p + 2 * i));
  }
  position_ += frames * frameBytes;
  return frames;
}

}  // namespace sva
