// frame_times.h - the time of every frame of a run, and the figures printed from them
// (portable: the steady clock).
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

class FrameTimes {
 public:
  FrameTimes() : start_(Clock::now()), last_(start_) {}
  // Seconds since the start.
  double Elapsed() const { return Seconds(start_, Clock::now()); }
  // Ends one frame.
  void Mark() {
    const Clock::time_point now = Clock::now();
    frames_.push_back({Seconds(start_, now), Seconds(last_, now)});
    last_ = now;
  }
  // frames/s over the run and the frame times after the first second (the first frames make
  // the device's shaders and first uploads): median, worst and when the worst came.
  void Print(FILE* out) const {
    std::vector<double> times;
    double worst = 0, worstAt = 0;
    for (const Frame& f : frames_)
      if (f.at > 1.0) {
        times.push_back(f.duration);
        if (f.duration > worst) {
          worst = f.duration;
          worstAt = f.at;
        }
      }
    double median = 0;
    if (!times.empty()) {
      std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
      median = times[times.size() / 2];
    }
    double sum = 0, squares = 0;
    for (double t : times) sum += t;
    const double mean = times.empty() ? 0 : sum / times.size();
    for (double t : times) squares += (t - mean) * (t - mean);
    const double deviation = times.size() > 1 ? std::sqrt(squares / (times.size() - 1)) : 0;
    // frames/s after the first second too: the start-up's first frames are not the pace.
    const double steady = frames_.empty() ? 0 : frames_.back().at - 1.0;
    const double run = frames_.empty() ? 0 : frames_.back().at;
    fprintf(out,
            "frames=%zu fps=%.1f steady_fps=%.2f median_ms=%.3f sd_ms=%.3f worst_ms=%.3f "
            "worst_at_s=%.2f ratio=%.2f\n",
            frames_.size(), run > 0 ? frames_.size() / run : 0.0,
            steady > 0 ? times.size() / steady : 0.0, median * 1000, deviation * 1000, worst * 1000,
            worstAt, median > 0 ? worst / median : 0.0);
    // The five worst, to see whether the burst or the shuffle (every 40 s) is among them.
    std::vector<Frame> sorted;
    for (const Frame& f : frames_)
      if (f.at > 1.0) sorted.push_back(f);
    std::sort(sorted.begin(), sorted.end(),
              [](const Frame& a, const Frame& b) { return a.duration > b.duration; });
    fprintf(out, "worst:");
    for (size_t i = 0; i < sorted.size() && i < 5; ++i)
      fprintf(out, " %.2fms@%.2fs", sorted[i].duration * 1000, sorted[i].at);
    fprintf(out, "\n");
    fflush(out);
  }

 private:
  struct Frame {
    double at, duration;
  };
  using Clock = std::chrono::steady_clock;
  static double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
  }
  Clock::time_point start_, last_;
  std::vector<Frame> frames_;
};
