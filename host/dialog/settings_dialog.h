// The settings dialog ("/c"): dialog resource 1000 and its procedure.
#pragma once
#include <windows.h>

#include "dialog_ids.h"
#include "saver_settings.h"

// The host's settings record (defined by the host's entry): loaded before the dialog opens,
// edited by the dialog, saved by its Apply button.
extern HostSettings g_hostSettings;

// Shows the dialog modally, owned by parent (may be 0), editing and saving the host's settings.
void RunSettingsDialog(HINSTANCE instance, HWND parent);
