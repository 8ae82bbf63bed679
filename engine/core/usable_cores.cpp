// usable_cores.cpp - the decoding workers per usable core (the count itself is per system:
// usable_cores_posix.cpp, usable_cores_win32.cpp).
#include <algorithm>

#include "usable_cores.h"

int vl::DecodeWorkerLimit(int cores) { return std::max(1, std::min(6, cores - 1)); }
