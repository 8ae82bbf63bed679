// usable_cores.h - how many cores this process may run on (its affinity, not the machine's
// count), and the decoding workers sized by it.
#pragma once

namespace vl {
// The cores the process's affinity allows, at least 1. Linux: sched_getaffinity; Windows:
// GetProcessAffinityMask. The machine's count where the system does not tell.
int UsableCores();

// The image decoding workers for `cores` usable cores: one core is left to the thread that
// loads the textures, and no more than six decode at once.
int DecodeWorkerLimit(int cores);
}  // namespace vl
