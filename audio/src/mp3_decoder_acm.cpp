// mp3_decoder_acm.cpp — MP3 through the system's Audio Compression Manager codec (MPEG
// Layer-3 to PCM): a prepared stream header over buffers of one feed, converted with the
// start flag first and the end flag to drain. Windows only.
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include "mp3_decoder.h"

namespace sva {

namespace {

// Wraps one codec stream for one pass over an MP3. CreateMp3Decoder makes the object and opens it;
// Decode copies each block of whole frames into a fixed source buffer, converts it and appends the
// output to the caller's vector; the destructor releases the stream. Nothing resets the start
// flag, so a new pass takes a new decoder.
class AcmDecoder : public Mp3Decoder {
 public:
  ~AcmDecoder() override { Close(); }
  bool Open(const Mp3Info& info);
  bool Decode(const uint8_t* frames, size_t size, bool last, std::vector<int16_t>& pcm) override;

 private:
  void Close();

  HACMSTREAM stream_ = nullptr;
  ACMSTREAMHEADER header_ = {};
  std::vector<uint8_t> src_, dst_;
  bool started_ = false;
};

// Both buffers get their final size first, since the header keeps their addresses: 23,048 bytes in
// and 110,592 out, three times what eight stereo frames of 1152 samples need.
bool AcmDecoder::Open(const Mp3Info& info) {
  src_.resize(kMaxFeedBytes);
  // Room for everything the fed frames decode to, plus what the codec may still hold.
  dst_.resize(3 * 8 * 1152 * 2 * sizeof(int16_t));

  MPEGLAYER3WAVEFORMAT mp3 = {};
  mp3.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
  mp3.wfx.nChannels = WORD(info.channels);
  mp3.wfx.nSamplesPerSec = DWORD(info.sampleRate);
  mp3.wfx.nAvgBytesPerSec = DWORD(info.maxBitrateKbps) * 125;
  mp3.wfx.nBlockAlign = 1;
  mp3.wfx.wBitsPerSample = 0;
  mp3.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
  mp3.wID = MPEGLAYER3_ID_MPEG;
  mp3.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
  mp3.nBlockSize = WORD(info.frames.empty() ? 0 : info.frames[0].size);
  mp3.nFramesPerBlock = 1;
  mp3.nCodecDelay = 0;

  WAVEFORMATEX pcm = {};
  pcm.wFormatTag = WAVE_FORMAT_PCM;
  pcm.nChannels = WORD(info.channels);
  pcm.nSamplesPerSec = DWORD(info.sampleRate);
  pcm.wBitsPerSample = 16;
  pcm.nBlockAlign = WORD(2 * info.channels);
  pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;

  if (acmStreamOpen(&stream_, nullptr, &mp3.wfx, &pcm, nullptr, 0, 0, 0) != MMSYSERR_NOERROR) {
    stream_ = nullptr;
    return false;
  }
  header_ = ACMSTREAMHEADER();
  header_.cbStruct = sizeof(header_);
  header_.pbSrc = src_.data();
  header_.cbSrcLength = DWORD(src_.size());
  header_.pbDst = dst_.data();
  header_.cbDstLength = DWORD(dst_.size());
  if (acmStreamPrepareHeader(stream_, &header_, 0) != MMSYSERR_NOERROR) {
    acmStreamClose(stream_, 0);
    // The destructor acts on any non-null stream_, so clearing it keeps Close from closing the
    // same stream again.
    stream_ = nullptr;
    return false;
  }
  return true;
}

void AcmDecoder::Close() {
  if (!stream_) return;
  header_.cbSrcLength = DWORD(src_.size());  // unprepare with the prepared sizes
  header_.cbDstLength = DWORD(dst_.size());
  acmStreamUnprepareHeader(stream_, &header_, 0);
  acmStreamClose(stream_, 0);
  stream_ = nullptr;
}

// A call with size 0 and last set only drains the codec. On failure pcm keeps what earlier calls
// appended.
bool AcmDecoder::Decode(const uint8_t* frames, size_t size, bool last, std::vector<int16_t>& pcm) {
  // The copy below relies on this bound; a larger block is refused, not split.
  if (!stream_ || size > src_.size()) return false;
  if (size) memcpy(src_.data(), frames, size);
  DWORD flags = started_ ? 0 : ACM_STREAMCONVERTF_START;
  if (last) flags |= ACM_STREAMCONVERTF_END;
  header_.cbSrcLength = DWORD(size);
  header_.cbSrcLengthUsed = 0;
  header_.cbDstLength = DWORD(dst_.size());
  header_.cbDstLengthUsed = 0;
  started_ = true;
  if (acmStreamConvert(stream_, &header_, flags) != MMSYSERR_NOERROR) return false;
  const int16_t* out = reinterpret_cast<const int16_t*>(dst_.data());
  // The codec reports bytes while pcm holds single samples: 4608 bytes are 2304 values, or 1152
  // stereo frames.
  pcm.insert(pcm.end(), out, out + header_.cbDstLengthUsed / sizeof(int16_t));
  return true;
}

}  // namespace

std::unique_ptr<Mp3Decoder> CreateMp3Decoder(const Mp3Info& info) {
  std::unique_ptr<AcmDecoder> decoder(new AcmDecoder());
  // A failed Open has already cleared stream_, so destroying the decoder here releases nothing
  // twice.
  if (!decoder->Open(info)) return nullptr;
  return decoder;
}

}  // namespace sva
