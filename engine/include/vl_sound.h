// vl_sound.h - CVL_SOUND: one looping music track through bass.dll.
// A thin layer: Init opens the library's output (process-wide), Load makes one channel from a
// file (a stream, else a URL stream, else tracker music), Play/Stop drive it, Uninit closes the
// library and every channel it holds.
#pragma once

#include "vl_api.h"

#include <cstdint>

// Results of CVL_SOUND (0 is success).
constexpr uint32_t VL_ERR_SOUND_INIT = 1;        // VL_Init not called, or BASS_Init failed
constexpr uint32_t VL_ERR_SOUND_LOAD = 1;        // no stream, URL stream or music could be made
constexpr uint32_t VL_SOUND_RELEASE_RESULT = 1;  // Release does nothing and says so

class VELO_API CVL_SOUND {
 public:
  uint32_t channel;  // HSTREAM or HMUSIC of the loaded track; 0 when none was made

  CVL_SOUND();
  virtual ~CVL_SOUND();  // frees no channel (Uninit frees them all)

  uint32_t Init();
  uint32_t Load(const char* file);
  uint32_t Play(bool restart);
  uint32_t Stop();
  uint32_t Release();
  uint32_t Uninit();
};
