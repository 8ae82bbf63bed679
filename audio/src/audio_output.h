// audio_output.h — the output device as the library sees it: 16-bit stereo at the library's
// rate, fed from the mixer by a mixing thread of its own. One implementation per platform:
// wave_output_win32.cpp (waveOut) and audio_output_alsa.cpp (ALSA).
#pragma once
#include <memory>

#include "mixer.h"

namespace sva {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // device -1: the default output; 1..n: output n. Returns a BASS error code, 0 on success.
  virtual int Open(int device, int rate, Mixer& mixer) = 0;
  // Ends the thread, stops and closes the device. Harmless when not open.
  virtual void Close() = 0;
  // Forgets the device and the thread without a call to either: for the end of the process,
  // when the system has already ended the thread and reclaims the rest.
  virtual void Abandon() = 0;
};

// The platform's output device, not yet open.
std::unique_ptr<AudioOutput> CreateAudioOutput();

// True once the system has begun to end the process and has already ended its other threads
// (the library's static state is being destroyed). Where the system ends no thread before the
// static destructors run, always false.
bool ProcessIsEnding();

}  // namespace sva
