// wave_output_win32.cpp — waveOut with CALLBACK_EVENT: the device signals the event whenever a
// buffer is done, and the mixing thread refills the finished buffers in ring order.
#include "wave_output_win32.h"

#include "bass.h"

namespace sva {

std::unique_ptr<AudioOutput> CreateAudioOutput() { return std::make_unique<WaveOutput>(); }

int WaveOutput::Open(int device, int rate, Mixer& mixer) {
  if (handle_) return BASS_ERROR_ALREADY;
  const UINT devices = waveOutGetNumDevs();
  UINT id;
  // Device numbers start at 1 while waveOut ids start at 0: with two devices, 1 and 2 become ids 0
  // and 1, and 0 or 3 is refused. -1 leaves the choice to the system's mapper.
  if (device == -1)
    id = WAVE_MAPPER;
  else if (device >= 1 && UINT(device) <= devices)
    id = UINT(device - 1);
  else
    return BASS_ERROR_DEVICE;
  // Needed for -1, which skips the range check above.
  if (devices == 0) return BASS_ERROR_DEVICE;

  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = DWORD(rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = DWORD(rate) * 4;

  // Auto-reset, so several buffers finishing close together may leave just one signal; Run
  // therefore checks the header flags and doesn't count wake-ups.
  event_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!event_) return BASS_ERROR_MEM;
  const MMRESULT opened = waveOutOpen(&handle_, id, &format, DWORD_PTR(event_), 0, CALLBACK_EVENT);
  if (opened != MMSYSERR_NOERROR) {
    handle_ = nullptr;
    CloseHandle(event_);
    event_ = nullptr;
    return opened == WAVERR_BADFORMAT ? BASS_ERROR_FORMAT : BASS_ERROR_DRIVER;
  }
  mixer_ = &mixer;
  rate_ = rate;
  // At 44100 Hz this gives 882 frames, or 3528 bytes, per buffer; the four together hold 80 ms of
  // sound.
  bufferFrames_ = size_t(rate) * kBufferMilliseconds / 1000;
  // One block serves all the buffers. The headers point into it, so it must not be resized while
  // the device is open.
  memory_.assign(bufferFrames_ * 2 * kBufferCount, 0);
  for (int i = 0; i < kBufferCount; ++i) {
    WAVEHDR& h = headers_[i];
    h = WAVEHDR();
    h.lpData = reinterpret_cast<LPSTR>(&memory_[bufferFrames_ * 2 * i]);
    h.dwBufferLength = DWORD(bufferFrames_ * 4);
    waveOutPrepareHeader(handle_, &h, sizeof(h));
  }
  stop_ = false;
  framesWritten_ = 0;
  // Started last, since Run at once uses the mixer, the buffer size and the prepared headers set
  // above.
  thread_ = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
  if (!thread_) {
    Close();
    return BASS_ERROR_MEM;
  }
  return BASS_OK;
}

// Also cleans up after a failed Open and may be called repeatedly, as each step tests its own
// handle. The thread has to be gone before the reset, or it could queue further buffers while they
// are being unprepared.
void WaveOutput::Close() {
  if (thread_) {
    stop_ = true;
    // Wakes Run from its wait, so it sees stop_ without sitting out the timeout.
    SetEvent(event_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  if (handle_) {
    waveOutReset(handle_);  // returns every queued buffer
    for (WAVEHDR& h : headers_)
      if (h.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(handle_, &h, sizeof(h));
    waveOutClose(handle_);
    handle_ = nullptr;
  }
  if (event_) {
    CloseHandle(event_);
    event_ = nullptr;
  }
  mixer_ = nullptr;
}

DWORD WINAPI WaveOutput::ThreadMain(void* self) {
  static_cast<WaveOutput*>(self)->Run();
  return 0;
}

// Call only for a header that is not queued, as Mix overwrites its samples. The done flag is
// cleared before the write; clearing it afterwards could wipe out a completion the device had just
// reported.
void WaveOutput::Fill(WAVEHDR& header) {
  mixer_->Mix(reinterpret_cast<int16_t*>(header.lpData), bufferFrames_);
  header.dwFlags &= ~DWORD(WHDR_DONE);
  waveOutWrite(handle_, &header, sizeof(header));
  framesWritten_ += bufferFrames_;
}

void WaveOutput::Run() {
  // Above normal so that a busy frame loop does not starve the sound.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
  // Queues the whole ring first; buffers finish in the order they were written, so header 0 is the
  // next to refill.
  for (WAVEHDR& h : headers_) Fill(h);
  int next = 0;
  while (!stop_) {
    WaitForSingleObject(event_, 100);
    // Refills each finished buffer in turn and stops at the first one still queued, which keeps
    // the ring in playing order.
    while (!stop_ && (headers_[next].dwFlags & WHDR_DONE)) {
      Fill(headers_[next]);
      next = (next + 1) % kBufferCount;
    }
  }
}

double WaveOutput::ThreadCpuSeconds() const {
  FILETIME created, exited, kernel, user;
  if (!thread_ || !GetThreadTimes(thread_, &created, &exited, &kernel, &user)) return 0;
  // FILETIME counts units of 100 ns, so 10000000 of them make one second.
  auto seconds = [](const FILETIME& t) {
    return ((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

uint64_t WaveOutput::FramesPlayed() const {
  if (!handle_) return 0;
  MMTIME time = {};
  time.wType = TIME_SAMPLES;
  if (waveOutGetPosition(handle_, &time, sizeof(time)) != MMSYSERR_NOERROR) return 0;
  // The driver may answer in another unit than the one requested and says so in wType. Bytes are
  // divided by the 4-byte frame: 176400 bytes are 44100 frames.
  if (time.wType == TIME_SAMPLES) return time.u.sample;
  if (time.wType == TIME_BYTES) return time.u.cb / 4;
  return 0;
}

}  // namespace sva
