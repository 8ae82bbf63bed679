// fps_overlay_x11.cpp - the frame-rate read-out drawn with core X text.
#include "fps_overlay.h"

#include <stdio.h>
#include <string.h>

FpsOverlay::FpsOverlay(HackWindow& window) : w_(window) {
  gc_ = XCreateGC(w_.display, w_.window, 0, nullptr);
}

FpsOverlay::~FpsOverlay() {
  if (gc_ && w_.display) XFreeGC(w_.display, gc_);
}

void FpsOverlay::Frame(double now) {
  if (since_ < 0) since_ = now;
  ++frames_;
  if (now - since_ >= 1.0) {
    fps_ = frames_ / (now - since_);
    frames_ = 0;
    since_ = now;
  }
  Draw();
}

void FpsOverlay::Draw() {
  char text[32];
  snprintf(text, sizeof(text), "FPS: %.1f", fps_);
  const int screen = DefaultScreen(w_.display);
  // A black plate under white text, readable over any part of the sky.
  XSetForeground(w_.display, gc_, BlackPixel(w_.display, screen));
  XFillRectangle(w_.display, w_.window, gc_, 4, 4, 8 * static_cast<unsigned>(strlen(text)) + 8, 20);
  XSetForeground(w_.display, gc_, WhitePixel(w_.display, screen));
  XDrawString(w_.display, w_.window, gc_, 8, 19, text, static_cast<int>(strlen(text)));
  XFlush(w_.display);
}
