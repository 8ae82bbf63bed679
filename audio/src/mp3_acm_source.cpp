// mp3_acm_source.cpp — feeds a few frames at a time to acmStreamConvert and keeps the PCM.
#include "mp3_acm_source.h"

#include <algorithm>
#include <cstring>

#include "bass.h"

namespace sva {

namespace {
// Turns an in-memory MP3 into 16-bit PCM that a caller pulls in pieces. Create scans the bytes for
// frame positions and opens the codec. Read copies from a PCM queue and, when it runs dry, has
// DecodeMore copy the next frames into the source buffer, convert them and pass the result to
// Append, which trims the start. Rewind replaces the codec stream and resets the counters
// together, so both begin a pass in step.
constexpr size_t kFramesPerFeed = 8;
constexpr size_t kMaxFrameBytes = 2881;  // MPEG-2.5 8 kHz at 160 kbit/s with padding
}  // namespace

std::unique_ptr<Mp3AcmSource> Mp3AcmSource::Create(std::vector<uint8_t> bytes, int& error) {
  std::unique_ptr<Mp3AcmSource> s(new Mp3AcmSource());
  if (!ScanMp3(bytes.data(), bytes.size(), s->info_)) {
    error = BASS_ERROR_FILEFORM;
    return nullptr;
  }
  // The scan recorded frame offsets, not pointers, so they stay valid once the bytes move here.
  s->bytes_ = std::move(bytes);
  s->src_.resize(kFramesPerFeed * kMaxFrameBytes);
  // Room for everything the fed frames decode to, plus what the codec may still hold.
  s->dst_.resize(3 * kFramesPerFeed * 1152 * 2 * sizeof(int16_t));
  // Opening here turns a missing codec into an error code. The buffers need their final size
  // first, because the header takes their addresses.
  if (!s->OpenCodec()) {
    error = BASS_ERROR_CODEC;
    return nullptr;
  }
  s->Rewind();
  return s;
}

Mp3AcmSource::~Mp3AcmSource() { CloseCodec(); }

bool Mp3AcmSource::OpenCodec() {
  MPEGLAYER3WAVEFORMAT mp3 = {};
  mp3.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
  mp3.wfx.nChannels = WORD(info_.channels);
  mp3.wfx.nSamplesPerSec = DWORD(info_.sampleRate);
  // Kilobits to bytes per second: 128 kbit/s gives 16,000.
  mp3.wfx.nAvgBytesPerSec = DWORD(info_.maxBitrateKbps) * 125;
  mp3.wfx.nBlockAlign = 1;
  mp3.wfx.wBitsPerSample = 0;
  mp3.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
  mp3.wID = MPEGLAYER3_ID_MPEG;
  mp3.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
  mp3.nBlockSize = WORD(info_.frames.empty() ? 0 : info_.frames[0].size);
  mp3.nFramesPerBlock = 1;
  mp3.nCodecDelay = 0;

  WAVEFORMATEX pcm = {};
  pcm.wFormatTag = WAVE_FORMAT_PCM;
  pcm.nChannels = WORD(info_.channels);
  pcm.nSamplesPerSec = DWORD(info_.sampleRate);
  pcm.wBitsPerSample = 16;
  pcm.nBlockAlign = WORD(2 * info_.channels);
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
    stream_ = nullptr;
    return false;
  }
  return true;
}

// Does nothing without a stream, so it can follow a failed OpenCodec, which leaves stream_ null.
void Mp3AcmSource::CloseCodec() {
  if (!stream_) return;
  header_.cbSrcLength = DWORD(src_.size());  // unprepare with the prepared sizes
  header_.cbDstLength = DWORD(dst_.size());
  acmStreamUnprepareHeader(stream_, &header_, 0);
  acmStreamClose(stream_, 0);
  stream_ = nullptr;
}

bool Mp3AcmSource::Rewind() {
  // A fresh codec: nothing of the previous pass (bit reservoir, overlap) leaks into the next.
  CloseCodec();
  if (!OpenCodec()) return false;
  nextFrame_ = 0;
  started_ = flushed_ = false;
  pcm_.clear();
  pcmPos_ = 0;
  // With an encoder delay of 576, 1105 frames are dropped; Append then keeps 47 of the first 1152
  // decoded.
  skip_ = info_.gapless ? uint64_t(info_.encoderDelay) + kDecoderDelay : 0;
  // Stops playback before the encoder's padding. Without gapless data there is no limit, and the
  // codec running out ends the stream.
  remaining_ = info_.gapless ? info_.TotalSamples() : UINT64_MAX;
  return true;
}

void Mp3AcmSource::Append(const int16_t* pcm, size_t frames) {
  const size_t drop = size_t(std::min<uint64_t>(skip_, frames));
  skip_ -= drop;
  pcm += drop * info_.channels;
  frames -= drop;
  pcm_.insert(pcm_.end(), pcm, pcm + frames * info_.channels);
}

// Converts one feed. Twenty frames go in as 8, 8 and 4; the fourth call finds no frame left and
// drains the codec, and the fifth returns false. True may come with no new PCM, so Read checks the
// queue again.
bool Mp3AcmSource::DecodeMore() {
  if (!stream_ || flushed_) return false;
  // Drop what was read already, so the buffer stays small.
  pcm_.erase(pcm_.begin(), pcm_.begin() + pcmPos_ * info_.channels);
  pcmPos_ = 0;

  size_t used = 0;
  while (nextFrame_ < info_.frames.size() && used < kFramesPerFeed * kMaxFrameBytes) {
    const Mp3Frame& f = info_.frames[nextFrame_];
    if (f.size > src_.size() - used) break;
    std::memcpy(src_.data() + used, bytes_.data() + f.offset, f.size);
    used += f.size;
    ++nextFrame_;
    if (nextFrame_ % kFramesPerFeed == 0) break;
  }
  DWORD flags = started_ ? 0 : ACM_STREAMCONVERTF_START;
  if (used == 0) flags |= ACM_STREAMCONVERTF_END;  // drain what the codec still holds
  header_.cbSrcLength = DWORD(used);
  header_.cbSrcLengthUsed = 0;
  header_.cbDstLength = DWORD(dst_.size());
  header_.cbDstLengthUsed = 0;
  started_ = true;
  if (acmStreamConvert(stream_, &header_, flags) != MMSYSERR_NOERROR) {
    flushed_ = true;  // a codec failure ends the stream; what was decoded still plays
    return false;
  }
  Append(reinterpret_cast<const int16_t*>(dst_.data()),
         header_.cbDstLengthUsed / (2 * size_t(info_.channels)));
  // Set after the drained PCM is queued; returning true lets Read hand it out before the next call
  // stops.
  if (used == 0) flushed_ = true;
  return true;
}

size_t Mp3AcmSource::Read(int16_t* out, size_t maxFrames) {
  size_t done = 0;
  const size_t ch = size_t(info_.channels);
  while (done < maxFrames && remaining_ > 0) {
    const size_t available = pcm_.size() / ch - pcmPos_;
    if (available == 0) {
      if (!DecodeMore()) break;
      continue;
    }
    size_t n = std::min(available, maxFrames - done);
    // The limit may fall inside a decoded block: with 500 frames remaining and 1152 available, at
    // most 500 are copied.
    n = size_t(std::min<uint64_t>(n, remaining_));
    std::memcpy(out + done * ch, &pcm_[pcmPos_ * ch], n * ch * sizeof(int16_t));
    pcmPos_ += n;
    done += n;
    remaining_ -= n;
  }
  return done;
}

}  // namespace sva
