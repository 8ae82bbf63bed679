// sound.cpp - CVL_SOUND over bass.dll. The engine asks BASS for nothing beyond these calls and
// their results; BASS plays on its own thread.
#include "vl_sound.h"

#include "bass.h"
#include "file_path.h"
#include "vl_engine.h"

namespace {
constexpr int kDefaultDevice = -1;
constexpr DWORD kOutputRate = 44100;
constexpr DWORD kMusicFlags = BASS_MUSIC_LOOP | BASS_MUSIC_RAMPS | BASS_MUSIC_PRESCAN;  // 0x20404
constexpr DWORD kMusicRateOfDevice = 1;
static_assert(kMusicFlags == 0x20404, "music flags as the track expects them");
}  // namespace

CVL_SOUND::CVL_SOUND() : channel(0) {}

CVL_SOUND::~CVL_SOUND() {}

uint32_t CVL_SOUND::Init() {
  if (!vlEngine.initialised) return VL_ERR_SOUND_INIT;
  return BASS_Init(kDefaultDevice, kOutputRate, 0, nullptr, nullptr) ? VL_OK : VL_ERR_SOUND_INIT;
}

// Three ways, first success wins: a looping file stream, a looping URL stream, tracker music.
// A file is opened under this system's spelling of its path; a URL goes as it is.
uint32_t CVL_SOUND::Load(const char* file) {
  const std::string path = vl::NativePath(file);
  channel = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_LOOP);
  if (channel == 0) channel = BASS_StreamCreateURL(file, 0, BASS_SAMPLE_LOOP, nullptr, nullptr);
  if (channel == 0)
    channel = BASS_MusicLoad(FALSE, path.c_str(), 0, 0, kMusicFlags, kMusicRateOfDevice);
  return channel != 0 ? VL_OK : VL_ERR_SOUND_LOAD;
}

uint32_t CVL_SOUND::Play(bool restart) {
  BASS_ChannelPlay(channel, restart ? TRUE : FALSE);
  return VL_OK;
}

uint32_t CVL_SOUND::Stop() {
  BASS_ChannelStop(channel);
  return VL_OK;
}

uint32_t CVL_SOUND::Release() { return VL_SOUND_RELEASE_RESULT; }

uint32_t CVL_SOUND::Uninit() {
  BASS_Free();
  return VL_OK;
}
