// output_devices_alsa.cpp — whether ALSA's default playback PCM opens. Linux.
#include <alsa/asoundlib.h>

#include "output_devices.h"

namespace svtest {

bool SystemHasOutputDevice() {
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
  snd_pcm_close(pcm);
  return true;
}

}  // namespace svtest
