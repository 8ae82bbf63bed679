// The settings dialog ("/c"): dialog resource 1000 and its procedure.
#pragma once
#include <windows.h>

#define IDD_SETTINGS 1000

// Shows the dialog modally, owned by parent (may be 0), editing and saving the host's settings.
void RunSettingsDialog(HINSTANCE instance, HWND parent);
