// bass_api.cpp — the exported functions: library state (initialised, output rate, the mixer
// and the device), channel creation from files, URLs and modules, play/stop, and the last
// error of each calling thread. Portable: the device, the MP3 codec and the download are the
// platform's (audio_output.h, mp3_decoder.h, url_download.h).
#include "bass.h"

#include <memory>
#include <mutex>
#include <vector>

#include "audio_output.h"
#include "file_bytes.h"
#include "mixer.h"
#include "mod_player.h"
#include "mp3_source.h"
#include "stream_channel.h"
#include "url_download.h"
#include "wave_reader.h"

namespace {

struct Library {
  std::mutex lock;  // Init/Free against channel creation
  bool initialised = false;
  int rate = 44100;
  sva::Mixer mixer;
  std::unique_ptr<sva::AudioOutput> output = sva::CreateAudioOutput();
  // When the process ends with the library open, the system may already have ended the mixing
  // thread, perhaps inside the device's driver with its lock held, and closing the device could
  // wait for that lock forever: the device is then left to the system.
  ~Library() {
    if (sva::ProcessIsEnding()) output->Abandon();
  }
};

Library& State() {
  static Library library;
  return library;
}

thread_local int t_error = BASS_OK;

template <typename T>
T Fail(int code, T result) {
  t_error = code;
  return result;
}

int ErrorOf(sva::ReadResult r) {
  switch (r) {
    case sva::ReadResult::Ok:
      return BASS_OK;
    case sva::ReadResult::CannotOpen:
      return BASS_ERROR_FILEOPEN;
    case sva::ReadResult::BadRegion:
      return BASS_ERROR_ILLPARAM;
    case sva::ReadResult::TooLarge:
      return BASS_ERROR_MEM;
  }
  return BASS_ERROR_UNKNOWN;
}

// WAVE when it says RIFF/WAVE, else MP3 when frames are found: the content decides, never the
// file name.
HSTREAM StreamFromBytes(std::vector<uint8_t> bytes, DWORD flags) {
  Library& lib = State();
  std::unique_ptr<sva::PcmSource> source;
  if (sva::LooksLikeWave(bytes.data(), bytes.size())) {
    source = sva::WaveSource::Create(std::move(bytes));
    if (!source) return Fail(BASS_ERROR_FILEFORM, HSTREAM(0));
  } else {
    int error = BASS_ERROR_FILEFORM;
    source = sva::Mp3Source::Create(std::move(bytes), error);
    if (!source) return Fail(error, HSTREAM(0));
  }
  const bool loop = (flags & BASS_SAMPLE_LOOP) != 0;
  const HSTREAM handle =
      lib.mixer.Add(std::make_unique<sva::StreamChannel>(std::move(source), lib.rate, loop));
  t_error = BASS_OK;
  return handle;
}

}  // namespace

extern "C" {

BASSDEF(BOOL) BASS_Init(int device, DWORD freq, DWORD flags, HWND win, const void* dsguid) {
  Library& lib = State();
  std::lock_guard<std::mutex> guard(lib.lock);
  if (lib.initialised) return Fail(BASS_ERROR_ALREADY, FALSE);
  if (freq == 0) freq = 44100;
  if (freq < 8000 || freq > 192000) return Fail(BASS_ERROR_ILLPARAM, FALSE);
  const int error = lib.output->Open(device, int(freq), lib.mixer);
  if (error != BASS_OK) return Fail(error, FALSE);
  lib.rate = int(freq);
  lib.initialised = true;
  t_error = BASS_OK;
  return TRUE;
}

BASSDEF(BOOL) BASS_Free(void) {
  Library& lib = State();
  std::lock_guard<std::mutex> guard(lib.lock);
  if (!lib.initialised) return Fail(BASS_ERROR_INIT, FALSE);
  lib.output->Close();  // the mixing thread has ended and the device is closed
  lib.mixer.Clear();
  lib.initialised = false;
  t_error = BASS_OK;
  return TRUE;
}

BASSDEF(int) BASS_ErrorGetCode(void) { return t_error; }

BASSDEF(HSTREAM)
BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags) {
  Library& lib = State();
  std::lock_guard<std::mutex> guard(lib.lock);
  if (!lib.initialised) return Fail(BASS_ERROR_INIT, HSTREAM(0));
  if (mem) return Fail(BASS_ERROR_ILLPARAM, HSTREAM(0));  // memory streams are not offered
  std::vector<uint8_t> bytes;
  const sva::ReadResult read =
      sva::ReadFileRegion(static_cast<const char*>(file), offset, length, bytes);
  if (read != sva::ReadResult::Ok) return Fail(ErrorOf(read), HSTREAM(0));
  return StreamFromBytes(std::move(bytes), flags);
}

BASSDEF(HSTREAM)
BASS_StreamCreateURL(const char* url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, void* user) {
  Library& lib = State();
  std::lock_guard<std::mutex> guard(lib.lock);
  if (!lib.initialised) return Fail(BASS_ERROR_INIT, HSTREAM(0));
  if (!sva::IsHttpUrl(url)) return Fail(BASS_ERROR_FILEOPEN, HSTREAM(0));
  std::vector<uint8_t> bytes;
  const int error = sva::DownloadUrl(url, bytes);
  if (error != BASS_OK) return Fail(error, HSTREAM(0));
  if (offset > bytes.size()) return Fail(BASS_ERROR_ILLPARAM, HSTREAM(0));
  bytes.erase(bytes.begin(), bytes.begin() + offset);
  return StreamFromBytes(std::move(bytes), flags);
}

BASSDEF(HMUSIC)
BASS_MusicLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD flags, DWORD freq) {
  Library& lib = State();
  std::lock_guard<std::mutex> guard(lib.lock);
  if (!lib.initialised) return Fail(BASS_ERROR_INIT, HMUSIC(0));
  if (mem) return Fail(BASS_ERROR_ILLPARAM, HMUSIC(0));
  std::vector<uint8_t> bytes;
  const sva::ReadResult read =
      sva::ReadFileRegion(static_cast<const char*>(file), offset, length, bytes);
  if (read != sva::ReadResult::Ok) return Fail(ErrorOf(read), HMUSIC(0));
  sva::ModOptions options;
  options.loop = (flags & BASS_MUSIC_LOOP) != 0;
  options.ramps = (flags & BASS_MUSIC_RAMPS) != 0;
  options.prescan = (flags & BASS_MUSIC_PRESCAN) != 0;
  // The music is rendered at the output rate whatever freq asks (1 means exactly that).
  auto music = sva::ModPlayer::Load(bytes.data(), bytes.size(), lib.rate, options);
  if (!music) return Fail(BASS_ERROR_FILEFORM, HMUSIC(0));
  const HMUSIC handle = lib.mixer.Add(std::move(music));
  t_error = BASS_OK;
  return handle;
}

BASSDEF(BOOL) BASS_ChannelPlay(DWORD handle, BOOL restart) {
  Library& lib = State();
  if (!lib.mixer.Play(handle, restart != FALSE)) return Fail(BASS_ERROR_HANDLE, FALSE);
  t_error = BASS_OK;
  return TRUE;
}

BASSDEF(BOOL) BASS_ChannelStop(DWORD handle) {
  Library& lib = State();
  if (!lib.mixer.Stop(handle)) return Fail(BASS_ERROR_HANDLE, FALSE);
  t_error = BASS_OK;
  return TRUE;
}

}  // extern "C"
