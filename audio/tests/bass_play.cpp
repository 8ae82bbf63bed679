// bass_play — plays a file through bass.dll for a while: the tool behind the capture scripts.
//   bass_play <stream|music|url> <path-or-url> <seconds> [stop-after-seconds [nofree]]
// "nofree" ends the program while the channel plays, without BASS_Free.
// Exit code: 0 played, 2 BASS_Init failed, 3 the channel could not be created, 4 BASS_Free
// failed. Prints the BASS error code on failure.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bass.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bass_play stream|music|url <path> <seconds> [stop-after]\n");
    return 1;
  }
  const char* kind = argv[1];
  char path[MAX_PATH];  // %VARIABLES% expanded (capture_run.sh names its fixtures so)
  if (!ExpandEnvironmentStringsA(argv[2], path, sizeof(path))) return 1;
  const double seconds = std::atof(argv[3]);
  const double stopAfter = argc > 4 ? std::atof(argv[4]) : -1;
  if (!BASS_Init(-1, 44100, 0, nullptr, nullptr)) {
    std::printf("init failed %d\n", BASS_ErrorGetCode());
    return 2;
  }
  DWORD channel = 0;
  if (!std::strcmp(kind, "stream"))
    channel = BASS_StreamCreateFile(FALSE, path, 0, 0, BASS_SAMPLE_LOOP);
  else if (!std::strcmp(kind, "url"))
    channel = BASS_StreamCreateURL(path, 0, BASS_SAMPLE_LOOP, nullptr, nullptr);
  else
    channel = BASS_MusicLoad(FALSE, path, 0, 0,
                             BASS_MUSIC_LOOP | BASS_MUSIC_RAMPS | BASS_MUSIC_PRESCAN, 1);
  if (!channel) {
    std::printf("create failed %d\n", BASS_ErrorGetCode());
    BASS_Free();
    return 3;
  }
  BASS_ChannelPlay(channel, TRUE);
  if (stopAfter >= 0) {
    Sleep(DWORD(stopAfter * 1000));
    BASS_ChannelStop(channel);
    Sleep(DWORD((seconds - stopAfter) * 1000));
  } else {
    Sleep(DWORD(seconds * 1000));
  }
  if (argc > 5 && !std::strcmp(argv[5], "nofree")) {
    std::printf("exiting without BASS_Free\n");
    return 0;
  }
  if (!BASS_Free()) return 4;
  std::printf("played\n");
  return 0;
}
