// The web-site button: opens the configured address with the program registered for ".htm".
#pragma once
#include <windows.h>

// The address (SV_WEBSITE_ADDRESS) after its checks; empty when refused.
void OpenWebSite(HWND dialog, const wchar_t* installFolder);
