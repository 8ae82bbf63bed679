// output_devices_win32.cpp — waveOut's device count. Windows.
#include <windows.h>
#include <mmsystem.h>

#include "output_devices.h"

namespace svtest {

bool SystemHasOutputDevice() { return waveOutGetNumDevs() != 0; }

}  // namespace svtest
