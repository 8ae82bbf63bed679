// sound.cpp - CVL_SOUND over bass.dll. The engine asks BASS for nothing beyond these calls and
// their results; BASS plays on its own thread.
#include "vl_sound.h"

#include "bass.h"
#include <cstdio>

#include "file_path.h"
#include "load_failure.h"
#include "vl_engine.h"

namespace {
constexpr int kDefaultDevice = -1;
constexpr DWORD kOutputRate = 44100;
constexpr DWORD kMusicFlags = BASS_MUSIC_LOOP | BASS_MUSIC_RAMPS | BASS_MUSIC_PRESCAN;  // 0x20404
constexpr DWORD kMusicRateOfDevice = 1;
static_assert(kMusicFlags == 0x20404, "music flags as the track expects them");

// The failure record of a failed call: the audio library's own code (BASS_ErrorGetCode, of this
// thread) as the reason, and as the detail.
void RecordSoundFailure(uint32_t result, int error, const char* file) {
  char detail[VL_FAILURE_DETAIL_CHARS];
  std::snprintf(detail, sizeof detail, "audio library error %d", error);
  uint32_t reason = VL_REASON_SOUND_FAILED;
  switch (error) {
    case BASS_ERROR_DEVICE:
    case BASS_ERROR_DRIVER:
    case BASS_ERROR_INIT:
      reason = VL_REASON_NO_SOUND_DEVICE;
      break;
    case BASS_ERROR_FILEFORM:
    case BASS_ERROR_CODEC:
      reason = VL_REASON_NOT_AUDIO;
      break;
    case BASS_ERROR_FILEOPEN: {
      char fault[VL_FAILURE_DETAIL_CHARS];
      const uint32_t shown =
          file ? vl::FileFault(vl::NativePath(file).c_str(), fault, sizeof fault) : VL_REASON_NONE;
      if (shown != VL_REASON_NONE) {
        if (fault[0] != '\0') std::snprintf(detail, sizeof detail, "%s", fault);
        reason = shown;
      }
      break;
    }
    default:
      break;
  }
  vl::RecordFailure(result, reason, file, detail);
}
}  // namespace

CVL_SOUND::CVL_SOUND() : channel(0) {}

CVL_SOUND::~CVL_SOUND() {}

uint32_t CVL_SOUND::Init() {
  if (!vlEngine.initialised) return VL_ERR_SOUND_INIT;
  if (BASS_Init(kDefaultDevice, kOutputRate, 0, nullptr, nullptr)) return VL_OK;
  RecordSoundFailure(VL_ERR_SOUND_INIT, BASS_ErrorGetCode(), nullptr);
  return VL_ERR_SOUND_INIT;
}

// Three ways, first success wins: a looping file stream, a looping URL stream, tracker music.
// A file is opened under this system's spelling of its path; a URL goes as it is.
uint32_t CVL_SOUND::Load(const char* file) {
  const std::string path = vl::NativePath(file);
  channel = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_LOOP);
  // The file stream's reason is the one to tell: a file that is no URL fails as a URL too.
  const int fileError = channel == 0 ? BASS_ErrorGetCode() : BASS_OK;
  if (channel == 0) channel = BASS_StreamCreateURL(file, 0, BASS_SAMPLE_LOOP, nullptr, nullptr);
  if (channel == 0)
    channel = BASS_MusicLoad(FALSE, path.c_str(), 0, 0, kMusicFlags, kMusicRateOfDevice);
  if (channel != 0) return VL_OK;
  RecordSoundFailure(VL_ERR_SOUND_LOAD, fileError, file);
  return VL_ERR_SOUND_LOAD;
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
