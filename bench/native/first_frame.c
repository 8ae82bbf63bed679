/* sv_first_frame - starts a program and watches the X screen from outside it: the time from
 * the program's start to its first drawn frame (the first time a good part of a few screen-wide
 * strips differs from how they looked before and is not black), its working set a given time
 * after the start and the peak working set (/proc VmRSS, VmHWM). The program keeps running;
 * the caller ends it.
 *   sv_first_frame [--rss-at S] [--hold S] [--timeout S] [--output FILE] -- PROGRAM ARGS...
 * The program's output goes to FILE (default /dev/null).
 * Prints one line: first_frame_ms=N rss_kb=N hwm_kb=N pid=N (first_frame_ms=-1 when no frame
 * came before the timeout or the program ended). Exit code 0 when a frame was seen. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <fcntl.h>
#include <unistd.h>

enum { kStrips = 5, kStripRows = 2 };

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void Sleep(double seconds) {
  struct timespec t;
  t.tv_sec = (time_t)seconds;
  t.tv_nsec = (long)((seconds - (double)t.tv_sec) * 1e9);
  nanosleep(&t, NULL);
}

/* Value of "Key:" in /proc/pid/status in kB, -1 if not there. */
static long StatusKb(pid_t pid, const char* key) {
  char path[64], line[256];
  long value = -1;
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  const size_t n = strlen(key);
  while (fgets(line, sizeof line, f))
    if (strncmp(line, key, n) == 0 && line[n] == ':') {
      value = strtol(line + n + 1, NULL, 10);
      break;
    }
  fclose(f);
  return value;
}

/* The strips' pixels as 0xRRGGBB, kStrips x kStripRows rows of the screen's width. */
static int ReadStrips(Display* d, Window root, int w, int h, unsigned long* out) {
  int k = 0;
  for (int s = 0; s < kStrips; ++s) {
    const int y = h * (s + 1) / (kStrips + 1);
    XImage* image = XGetImage(d, root, 0, y, (unsigned)w, kStripRows, AllPlanes, ZPixmap);
    if (!image) return 0;
    for (int r = 0; r < kStripRows; ++r)
      for (int x = 0; x < w; ++x) out[k++] = XGetPixel(image, x, r) & 0xFFFFFF;
    XDestroyImage(image);
  }
  return 1;
}

static int Drawn(const unsigned long* before, const unsigned long* now, int count) {
  int lit = 0;
  for (int i = 0; i < count; ++i) {
    const unsigned long p = now[i];
    const unsigned long m = ((p >> 16) & 255) > ((p >> 8) & 255) ? (p >> 16) & 255 : (p >> 8) & 255;
    const unsigned long top = m > (p & 255) ? m : p & 255;
    if (p != before[i] && top > 24) ++lit;
  }
  return lit * 100 >= count; /* at least 1 % of the sampled pixels */
}

int main(int argc, char** argv) {
  double rssAt = 5, hold = 6, timeout = 30;
  const char* output = "/dev/null";
  int i = 1;
  for (; i < argc; ++i) {
    if (strcmp(argv[i], "--") == 0) {
      ++i;
      break;
    }
    if (i + 1 >= argc) break;
    if (strcmp(argv[i], "--rss-at") == 0)
      rssAt = atof(argv[++i]);
    else if (strcmp(argv[i], "--hold") == 0)
      hold = atof(argv[++i]);
    else if (strcmp(argv[i], "--timeout") == 0)
      timeout = atof(argv[++i]);
    else if (strcmp(argv[i], "--output") == 0)
      output = argv[++i];
    else
      break;
  }
  if (i >= argc) {
    fprintf(
        stderr,
        "usage: sv_first_frame [--rss-at S] [--hold S] [--timeout S] [--output F] -- PROGRAM...\n");
    return 2;
  }
  if (hold < rssAt) hold = rssAt;

  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "sv_first_frame: no X display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(d);
  const int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
  const int count = kStrips * kStripRows * w;
  unsigned long* before = calloc((size_t)count, sizeof *before);
  unsigned long* now = calloc((size_t)count, sizeof *now);
  if (!before || !now || !ReadStrips(d, root, w, h, before)) return 2;

  const double start = Now();
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    /* The program's output goes to --output (or nowhere), never to whoever reads ours. */
    const int sink = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (sink >= 0) {
      dup2(sink, 1);
      dup2(sink, 2);
      close(sink);
    }
    execvp(argv[i], argv + i);
    _exit(127);
  }

  double firstFrame = -1;
  int status, ended = 0;
  while (Now() - start < timeout) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = 1;
      break;
    }
    if (ReadStrips(d, root, w, h, now) && Drawn(before, now, count)) {
      firstFrame = Now() - start;
      break;
    }
    Sleep(0.001);
  }

  long rss = -1, hwm = -1;
  if (firstFrame >= 0) {
    while (!ended && Now() - start < hold) {
      const double t = Now() - start;
      if (rss < 0 && t >= rssAt) rss = StatusKb(pid, "VmRSS");
      const long peak = StatusKb(pid, "VmHWM");
      if (peak > hwm) hwm = peak;
      if (waitpid(pid, &status, WNOHANG) == pid) ended = 1;
      Sleep(0.05);
    }
    if (rss < 0 && !ended) rss = StatusKb(pid, "VmRSS");
  }
  printf("first_frame_ms=%.0f rss_kb=%ld hwm_kb=%ld pid=%d\n",
         firstFrame >= 0 ? firstFrame * 1000 : -1.0, rss, hwm, (int)pid);
  fflush(stdout);
  XCloseDisplay(d);
  return firstFrame >= 0 && !ended ? 0 : 1;
}
