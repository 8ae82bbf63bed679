// mp3_decoder_mpg123.cpp — MP3 through libmpg123 in feed mode. The output format is fixed to the
// stream's own rate and channel count at 16 bits, so mpg123 neither resamples nor changes the
// layout midway; its own gapless trimming, info-frame reading and volume adjustment stay off
// (Mp3Source trims, from the values ScanMp3 read). Linux.
#include <mpg123.h>

#include <cstring>

#include "mp3_decoder.h"

namespace sva {

namespace {

class Mpg123Decoder : public Mp3Decoder {
 public:
  ~Mpg123Decoder() override {
    if (handle_) mpg123_delete(handle_);
  }
  bool Open(const Mp3Info& info);
  bool Decode(const uint8_t* frames, size_t size, bool last, std::vector<int16_t>& pcm) override;

 private:
  mpg123_handle* handle_ = nullptr;
  int rate_ = 0, channels_ = 0;
};

bool Mpg123Decoder::Open(const Mp3Info& info) {
  static const bool initialised = mpg123_init() == MPG123_OK;  // once, for libraries before 1.27
  if (!initialised) return false;
  rate_ = info.sampleRate;
  channels_ = info.channels;
  int error = MPG123_OK;
  handle_ = mpg123_new(nullptr, &error);
  if (!handle_) return false;
  // Whole frames are fed: each decodes as it arrives, with no wait for the next one.
  const long flags = MPG123_QUIET | MPG123_IGNORE_INFOFRAME | MPG123_NO_READAHEAD;
  if (mpg123_param(handle_, MPG123_FLAGS, flags, 0) != MPG123_OK ||
      mpg123_param(handle_, MPG123_RVA, MPG123_RVA_OFF, 0) != MPG123_OK ||
      mpg123_format_none(handle_) != MPG123_OK ||
      mpg123_format(handle_, rate_, channels_ == 1 ? MPG123_MONO : MPG123_STEREO,
                    MPG123_ENC_SIGNED_16) != MPG123_OK ||
      mpg123_open_feed(handle_) != MPG123_OK)
    return false;
  return true;
}

bool Mpg123Decoder::Decode(const uint8_t* frames, size_t size, bool last,
                           std::vector<int16_t>& pcm) {
  (void)last;  // a fed frame is decoded at once: nothing is held back to drain
  if (size && mpg123_feed(handle_, frames, size) != MPG123_OK) return false;
  for (;;) {
    off_t frame = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    const int result = mpg123_decode_frame(handle_, &frame, &audio, &bytes);
    if (result == MPG123_NEED_MORE || result == MPG123_DONE) return true;
    if (result == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate != rate_ ||
          channels != channels_ || encoding != MPG123_ENC_SIGNED_16)
        return false;
      continue;
    }
    if (result != MPG123_OK) return false;
    const size_t samples = bytes / sizeof(int16_t);
    const size_t at = pcm.size();
    pcm.resize(at + samples);
    if (samples) std::memcpy(&pcm[at], audio, samples * sizeof(int16_t));
  }
}

}  // namespace

std::unique_ptr<Mp3Decoder> CreateMp3Decoder(const Mp3Info& info) {
  std::unique_ptr<Mpg123Decoder> decoder(new Mpg123Decoder());
  if (!decoder->Open(info)) return nullptr;
  return decoder;
}

}  // namespace sva
