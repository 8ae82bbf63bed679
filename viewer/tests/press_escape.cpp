// view-press-escape CLASS: waits for a top-level window of the class, brings it to the front
// and presses and releases Escape through SendInput, as a user at the keyboard would.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  HWND window = nullptr;
  for (int i = 0; i < 100 && !(window = FindWindowA(argv[1], nullptr)); ++i) Sleep(100);
  if (!window) {
    std::fprintf(stderr, "view-press-escape: no window of class %s\n", argv[1]);
    return 1;
  }
  SetForegroundWindow(window);
  Sleep(200);
  INPUT key[2] = {};
  key[0].type = key[1].type = INPUT_KEYBOARD;
  key[0].ki.wVk = key[1].ki.wVk = VK_ESCAPE;
  key[1].ki.dwFlags = KEYEVENTF_KEYUP;
  if (SendInput(1, &key[0], sizeof(INPUT)) != 1) return 1;
  Sleep(150);  // held long enough for a GetAsyncKeyState poll to see it down
  return SendInput(1, &key[1], sizeof(INPUT)) == 1 ? 0 : 1;
}
