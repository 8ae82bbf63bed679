/* A stand-in libXinerama.so.1 for tests: reports the heads listed in the file named by
 * SV_XINERAMA_HEADS, one "x y width height" line per head, the first one being the primary.
 * Put first on LD_LIBRARY_PATH, it gives a program several monitors on one wide X screen.
 * Without the variable or the file it reports Xinerama as absent. */
#include <stdio.h>
#include <stdlib.h>

typedef struct {
  int screen_number;
  short x_org;
  short y_org;
  short width;
  short height;
} XineramaScreenInfo;

typedef struct _XDisplay Display;

enum { kMaxHeads = 16 };

static int ReadHeads(XineramaScreenInfo* heads) {
  const char* path = getenv("SV_XINERAMA_HEADS");
  FILE* file = path ? fopen(path, "r") : NULL;
  if (!file) return 0;
  int count = 0, x, y, w, h;
  while (count < kMaxHeads && fscanf(file, "%d %d %d %d", &x, &y, &w, &h) == 4) {
    if (w <= 0 || h <= 0) continue;
    heads[count].screen_number = count;
    heads[count].x_org = (short)x;
    heads[count].y_org = (short)y;
    heads[count].width = (short)w;
    heads[count].height = (short)h;
    ++count;
  }
  fclose(file);
  return count;
}

int XineramaQueryExtension(Display* display, int* eventBase, int* errorBase) {
  (void)display;
  XineramaScreenInfo heads[kMaxHeads];
  if (eventBase) *eventBase = 0;
  if (errorBase) *errorBase = 0;
  return ReadHeads(heads) > 0;
}

int XineramaQueryVersion(Display* display, int* major, int* minor) {
  (void)display;
  if (major) *major = 1;
  if (minor) *minor = 1;
  return 1;
}

int XineramaIsActive(Display* display) { return XineramaQueryExtension(display, NULL, NULL); }

/* The caller frees the list with XFree, which is free(). */
XineramaScreenInfo* XineramaQueryScreens(Display* display, int* number) {
  (void)display;
  XineramaScreenInfo heads[kMaxHeads];
  int count = ReadHeads(heads);
  *number = 0;
  if (count == 0) return NULL;
  XineramaScreenInfo* list = malloc(sizeof(XineramaScreenInfo) * (size_t)count);
  if (!list) return NULL;
  for (int i = 0; i < count; ++i) list[i] = heads[i];
  *number = count;
  return list;
}
