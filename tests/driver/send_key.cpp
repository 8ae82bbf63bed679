// sv_send_key: presses a key in the running saver window ("Starvane RM"), as a user would to end
// it. Used by tools/run to end a headless run. Exit code 0 when the window was found.
#include <windows.h>

int main() {
  HWND w = FindWindowA("Starvane RM", "Starvane RM");
  if (!w) return 1;
  PostMessageA(w, WM_KEYDOWN, VK_SPACE, 1);
  return 0;
}
