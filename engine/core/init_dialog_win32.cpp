// init_dialog_win32.cpp - VL_Init's notice as a Win32 message box.
#include "init_dialog.h"

#include <windows.h>

void vl::ShowInitDialog() { MessageBoxA(nullptr, "DIALOG", "VELO", MB_ICONINFORMATION); }
