// bass_play — plays a file through the audio library for a while: the tool behind the capture
// scripts. Portable.
//   bass_play <stream|music|url> <path-or-url> <seconds> [stop-after-seconds [nofree]]
// %NAME% in the path is replaced by the environment variable NAME (the scripts name their
// fixtures so). "nofree" ends the program while the channel plays, without BASS_Free.
// Exit code: 0 played, 2 BASS_Init failed, 3 the channel could not be created, 4 BASS_Free
// failed. Prints the BASS error code on failure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "bass.h"

namespace {

std::string ExpandVariables(const char* text) {
  std::string out;
  while (*text) {
    const char* end = text[0] == '%' ? std::strchr(text + 1, '%') : nullptr;
    if (!end) {
      out += *text++;
      continue;
    }
    const char* value = std::getenv(std::string(text + 1, end).c_str());
    if (value)
      out += value;
    else
      out.append(text, end + 1);  // not set: left as it is
    text = end + 1;
  }
  return out;
}

void SleepSeconds(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bass_play stream|music|url <path> <seconds> [stop-after]\n");
    return 1;
  }
  const char* kind = argv[1];
  const std::string path = ExpandVariables(argv[2]);
  const double seconds = std::atof(argv[3]);
  const double stopAfter = argc > 4 ? std::atof(argv[4]) : -1;
  if (!BASS_Init(-1, 44100, 0, nullptr, nullptr)) {
    std::printf("init failed %d\n", BASS_ErrorGetCode());
    return 2;
  }
  DWORD channel = 0;
  if (!std::strcmp(kind, "stream"))
    channel = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_LOOP);
  else if (!std::strcmp(kind, "url"))
    channel = BASS_StreamCreateURL(path.c_str(), 0, BASS_SAMPLE_LOOP, nullptr, nullptr);
  else
    channel = BASS_MusicLoad(FALSE, path.c_str(), 0, 0,
                             BASS_MUSIC_LOOP | BASS_MUSIC_RAMPS | BASS_MUSIC_PRESCAN, 1);
  if (!channel) {
    std::printf("create failed %d\n", BASS_ErrorGetCode());
    BASS_Free();
    return 3;
  }
  BASS_ChannelPlay(channel, TRUE);
  if (stopAfter >= 0) {
    SleepSeconds(stopAfter);
    BASS_ChannelStop(channel);
    SleepSeconds(seconds - stopAfter);
  } else {
    SleepSeconds(seconds);
  }
  if (argc > 5 && !std::strcmp(argv[5], "nofree")) {
    std::printf("exiting without BASS_Free\n");
    return 0;
  }
  if (!BASS_Free()) return 4;
  std::printf("played\n");
  return 0;
}
