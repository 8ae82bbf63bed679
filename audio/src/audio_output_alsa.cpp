// audio_output_alsa.cpp — the Linux output device: ALSA's "default" PCM (which reaches PipeWire or
// PulseAudio on a desktop) at 16-bit stereo, fed by one mixing thread in blocks of 20 ms.
//
// The device is opened and written without blocking, so that a busy or absent device never
// holds the caller or the thread: Open fails at once, and the thread sees its stop request
// within one block. Pacing: a device that plays in real time has its buffer fill up, and the
// thread waits for room. A device that takes everything at once (the "null" PCM, a file
// capture) would let the thread race ahead, so the thread also keeps to the clock: never more
// than the device buffer and one block ahead of the play position, which the device's own
// fill level corrects after every block (no drift against the device's clock).
#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "audio_output.h"
#include "bass.h"

namespace sva {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBlockMilliseconds = 20;
constexpr int kBufferBlocks = 4;  // the device buffer asked for: 80 ms, as on Windows

class AlsaOutput : public AudioOutput {
 public:
  ~AlsaOutput() override { Close(); }
  int Open(int device, int rate, Mixer& mixer) override;
  void Close() override;
  // Not reached on Linux (ProcessIsEnding is always false): the device is always closed.
  void Abandon() override {
    if (thread_.joinable()) thread_.detach();
    pcm_ = nullptr;
  }

 private:
  void Run();
  // Writes one mixed block; false when the thread is to stop first.
  bool WriteBlock(const int16_t* block);
  // The play position that the clock gives for now.
  double ClockPosition() const;
  // Sets the play position from the device's fill level, when the device tells one.
  void FollowDevice();

  snd_pcm_t* pcm_ = nullptr;
  Mixer* mixer_ = nullptr;
  int rate_ = 0;
  size_t blockFrames_ = 0;
  snd_pcm_uframes_t bufferFrames_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  bool lost_ = false;     // the device failed for good: the thread only keeps time
  uint64_t written_ = 0;  // frames handed to the device
  Clock::time_point anchorTime_;
  double anchorPosition_ = 0;  // the play position (frames) at anchorTime_
};

// libasound prints every step of a failed device lookup to stderr (a machine without sound
// fills a screen saver's log with it); the failure reaches the caller as BASS_ERROR_DEVICE.
static void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

int AlsaOutput::Open(int device, int rate, Mixer& mixer) {
  if (pcm_) return BASS_ERROR_ALREADY;
  snd_lib_error_set_handler(IgnoreAlsaMessage);
  // -1 and 1 both name the system's default output, the only one offered.
  if (device != -1 && device != 1) return BASS_ERROR_DEVICE;
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
    return BASS_ERROR_DEVICE;
  // Samples in the machine's own byte order; ALSA converts the rate when the hardware lacks it.
  int error = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 2,
                                 unsigned(rate), 1, kBufferBlocks * kBlockMilliseconds * 1000);
  snd_pcm_uframes_t buffer = 0, period = 0;
  if (error == 0) error = snd_pcm_get_params(pcm, &buffer, &period);
  // Playing starts with the first block, not once the whole buffer is full.
  snd_pcm_sw_params_t* sw = nullptr;
  if (error == 0) error = snd_pcm_sw_params_malloc(&sw);
  if (error == 0) {
    error = snd_pcm_sw_params_current(pcm, sw);
    if (error == 0) error = snd_pcm_sw_params_set_start_threshold(pcm, sw, 1);
    if (error == 0) error = snd_pcm_sw_params(pcm, sw);
    snd_pcm_sw_params_free(sw);
  }
  if (error < 0) {
    snd_pcm_close(pcm);
    return error == -EINVAL ? BASS_ERROR_FORMAT : BASS_ERROR_DRIVER;
  }
  pcm_ = pcm;
  mixer_ = &mixer;
  rate_ = rate;
  blockFrames_ = size_t(rate) * kBlockMilliseconds / 1000;
  bufferFrames_ = std::max<snd_pcm_uframes_t>(buffer, blockFrames_);
  stop_ = false;
  lost_ = false;
  written_ = 0;
  anchorTime_ = Clock::now();
  anchorPosition_ = 0;
  try {
    thread_ = std::thread(&AlsaOutput::Run, this);
  } catch (...) {
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
    return BASS_ERROR_MEM;
  }
  return BASS_OK;
}

void AlsaOutput::Close() {
  if (thread_.joinable()) {
    stop_ = true;
    thread_.join();
  }
  if (pcm_) {
    snd_pcm_drop(pcm_);  // what is queued is not played
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
  }
  mixer_ = nullptr;
}

double AlsaOutput::ClockPosition() const {
  const std::chrono::duration<double> since = Clock::now() - anchorTime_;
  return anchorPosition_ + since.count() * rate_;
}

void AlsaOutput::FollowDevice() {
  const snd_pcm_sframes_t avail = snd_pcm_avail(pcm_);
  // All of the buffer free right after a write: the device took the block at once and says
  // nothing about time; the clock goes on alone.
  if (avail < 0 || snd_pcm_uframes_t(avail) >= bufferFrames_) return;
  anchorTime_ = Clock::now();
  anchorPosition_ = double(written_) - double(bufferFrames_ - snd_pcm_uframes_t(avail));
}

bool AlsaOutput::WriteBlock(const int16_t* block) {
  size_t done = 0;
  while (done < blockFrames_) {
    if (stop_) return false;
    if (lost_) break;
    const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, block + 2 * done, blockFrames_ - done);
    if (n >= 0) {
      done += size_t(n);
      continue;
    }
    if (n == -EAGAIN) {  // full: wait for room, a block's time at most
      snd_pcm_wait(pcm_, kBlockMilliseconds);
      continue;
    }
    // An underrun or a suspend is recovered; anything else (the device is gone) leaves the
    // thread keeping time without a device, so the channels still move on as they would.
    if (snd_pcm_recover(pcm_, int(n), 1) < 0) lost_ = true;
    anchorTime_ = Clock::now();
    anchorPosition_ = double(written_ + done);
  }
  written_ += blockFrames_;
  if (!lost_) FollowDevice();
  return true;
}

void AlsaOutput::Run() {
  std::vector<int16_t> block(blockFrames_ * 2);
  const double ahead = double(bufferFrames_ + blockFrames_);
  while (!stop_) {
    // Keep to the clock: wait, a piece at a time, while this block would run too far ahead.
    const double early = double(written_ + blockFrames_) - ClockPosition() - ahead;
    if (early > 0) {
      const double ms = std::min(early * 1000.0 / rate_, double(kBlockMilliseconds));
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
      continue;
    }
    mixer_->Mix(block.data(), blockFrames_);
    if (!WriteBlock(block.data())) break;
  }
}

}  // namespace

std::unique_ptr<AudioOutput> CreateAudioOutput() { return std::make_unique<AlsaOutput>(); }

}  // namespace sva
