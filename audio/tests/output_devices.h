// output_devices.h — what the system itself says about output devices, asked past the audio
// library, so that a test can tell a harness without a device from a library that fails. One
// implementation per platform: output_devices_win32.cpp, output_devices_alsa.cpp.
#pragma once

namespace svtest {

// True when the system offers a default output that opens.
bool SystemHasOutputDevice();

}  // namespace svtest
