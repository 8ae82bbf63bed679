// ProTracker modules: loading, and the first seconds of playing (every effect command that the
// pattern data reaches), with the options taken from the first input byte.
#include <vector>

#include "fuzz_input.h"
#include "mod_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  svfuzz::InputReader input(data, size);
  const uint8_t flags = input.Byte();
  sva::ModOptions options;
  options.loop = (flags & 1) != 0;
  options.ramps = (flags & 2) != 0;
  options.prescan = (flags & 4) != 0;
  const int rates[4] = {44100, 48000, 22050, 8000};
  std::unique_ptr<sva::ModPlayer> player =
      sva::ModPlayer::Load(input.Rest(), input.RestSize(), rates[(flags >> 3) & 3], options);
  if (!player) return 0;
  // Half a second of output at most, in odd block sizes, then once more from the start.
  std::vector<float> out(2 * 997);
  for (int pass = 0; pass < 2; ++pass) {
    size_t rendered = 0;
    while (rendered < 48000 / 2) {
      const size_t got = player->Render(out.data(), 997);
      if (got > 997) __builtin_trap();
      if (got == 0) break;
      rendered += got;
    }
    player->Restart();
  }
  return 0;
}
