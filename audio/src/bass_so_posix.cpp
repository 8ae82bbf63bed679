// bass_so_posix.cpp — the shared object's side of the end of the process. exit() runs the
// static destructors while the mixing thread still runs, so the library always closes its
// device itself. Linux.
#include "audio_output.h"

namespace sva {
bool ProcessIsEnding() { return false; }
}  // namespace sva
