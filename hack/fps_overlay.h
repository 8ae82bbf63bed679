// fps_overlay.h - the --fps read-out: frames per second over the last second, drawn in the
// top-left corner of the window after each frame, as other hacks show it.
#pragma once
#include "hack_window.h"

class FpsOverlay {
 public:
  explicit FpsOverlay(HackWindow& window);
  ~FpsOverlay();
  // Counts a frame presented at nowSeconds and draws the read-out over it.
  void Frame(double nowSeconds);
  // Draws the read-out again: the frame's own pixels may reach the window after the first
  // drawing (the scene presents through its own path to the X server).
  void Draw();

 private:
  HackWindow& w_;
  GC gc_ = nullptr;
  double since_ = -1;
  int frames_ = 0;
  double fps_ = 0;
};
