/* A window for the hack's tests, made the way the settings program makes its preview: a plain
 * child of the root window at a given place and size; with DEPTH 32 in a 32-bit TrueColor
 * visual (one OpenGL cannot draw into with its alpha, as a compositing desktop may hand over).
 * Prints its id in hex, then waits: a line "destroy" on stdin (or stdin closed) destroys it and
 * ends the program.
 *   hack_test_window WIDTH HEIGHT [X Y [DEPTH]] */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: hack_test_window WIDTH HEIGHT [X Y [DEPTH]]\n");
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "hack_test_window: no display\n");
    return 1;
  }
  const int x = argc > 4 ? atoi(argv[3]) : 0, y = argc > 4 ? atoi(argv[4]) : 0;
  Window w;
  XVisualInfo deep;
  if (argc > 5 && atoi(argv[5]) == 32) {
    if (!XMatchVisualInfo(d, DefaultScreen(d), 32, TrueColor, &deep)) {
      fprintf(stderr, "hack_test_window: no 32-bit visual\n");
      return 1;
    }
    XSetWindowAttributes a = {0};
    a.colormap = XCreateColormap(d, DefaultRootWindow(d), deep.visual, AllocNone);
    w = XCreateWindow(d, DefaultRootWindow(d), x, y, atoi(argv[1]), atoi(argv[2]), 0, 32,
                      InputOutput, deep.visual, CWColormap | CWBorderPixel | CWBackPixel, &a);
  } else {
    w = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, atoi(argv[1]), atoi(argv[2]), 0, 0,
                            BlackPixel(d, DefaultScreen(d)));
  }
  XSelectInput(d, w, StructureNotifyMask);
  XMapWindow(d, w);
  XEvent e;
  do XNextEvent(d, &e);
  while (e.type != MapNotify);
  printf("0x%lx\n", (unsigned long)w);
  fflush(stdout);
  char line[64];
  while (fgets(line, sizeof(line), stdin) && strncmp(line, "destroy", 7) != 0) {
  }
  XDestroyWindow(d, w);
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}
