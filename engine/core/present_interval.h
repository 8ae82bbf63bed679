// present_interval.h - the presentation interval that Init gives the device (internal; set by
// VL_PresetSync): 1 waits for a vertical blank, 0 presents at once.
#pragma once

namespace vl {
int PresentInterval();
}  // namespace vl
