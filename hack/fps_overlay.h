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

 private:
  HackWindow& w_;
  GC gc_ = nullptr;
  double since_ = -1;
  int frames_ = 0;
  double fps_ = 0;
};
