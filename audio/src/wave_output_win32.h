// wave_output_win32.h — the Windows output device: one waveOut handle at 16-bit stereo, fed by
// one mixing thread with a ring of short buffers.
#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "audio_output.h"
#include "mixer.h"

namespace sva {

class WaveOutput : public AudioOutput {
 public:
  static constexpr int kBufferCount = 4;
  static constexpr int kBufferMilliseconds = 20;

  ~WaveOutput() override { Close(); }
  int Open(int device, int rate, Mixer& mixer) override;
  void Close() override;
  void Abandon() override {
    thread_ = nullptr;
    handle_ = nullptr;
    event_ = nullptr;
  }
  bool IsOpen() const { return handle_ != nullptr; }

  // For measurements: CPU time of the mixing thread, frames handed to the device, and the
  // device's play position in frames.
  double ThreadCpuSeconds() const;
  uint64_t FramesWritten() const { return framesWritten_.load(); }
  uint64_t FramesPlayed() const;
  int Rate() const { return rate_; }

 private:
  static DWORD WINAPI ThreadMain(void* self);
  void Run();
  void Fill(WAVEHDR& header);

  HWAVEOUT handle_ = nullptr;
  HANDLE event_ = nullptr;
  HANDLE thread_ = nullptr;
  Mixer* mixer_ = nullptr;
  int rate_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> framesWritten_{0};
  std::vector<int16_t> memory_;
  WAVEHDR headers_[kBufferCount] = {};
  size_t bufferFrames_ = 0;
};

}  // namespace sva
