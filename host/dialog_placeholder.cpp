// Stand-in for the settings dialog while it is being written: shows resource 1000 and closes.
#include "dialog/settings_dialog.h"

namespace {
INT_PTR CALLBACK PlaceholderProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_CLOSE || (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}
}  // namespace

void RunSettingsDialog(HINSTANCE instance, HWND parent) {
  DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_SETTINGS), parent, PlaceholderProc, 0);
}
