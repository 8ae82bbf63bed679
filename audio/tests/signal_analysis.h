// signal_analysis.h — measurements on captured or rendered sound for the tests: correlation
// after alignment, pitch from zero crossings, level.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace svtest {

inline double Correlation(const float* a, const float* b, size_t n) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += double(a[i]) * b[i];
    aa += double(a[i]) * a[i];
    bb += double(b[i]) * b[i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// The lag (0..maxLag) at which b[lag...] best matches a[0..n).
inline size_t BestLag(const std::vector<float>& a, const std::vector<float>& b, size_t n,
                      size_t maxLag, double* best = nullptr) {
  size_t bestLag = 0;
  double bestValue = -2;
  for (size_t lag = 0; lag <= maxLag && lag + n <= b.size() && n <= a.size(); ++lag) {
    const double c = Correlation(a.data(), b.data() + lag, n);
    if (c > bestValue) {
      bestValue = c;
      bestLag = lag;
    }
  }
  if (best) *best = bestValue;
  return bestLag;
}

// Frequency in Hz from rising zero crossings, interpolated to a fraction of a sample.
inline double PitchHz(const float* x, size_t n, int rate) {
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = 1; i < n; ++i) {
    if (x[i - 1] < 0 && x[i] >= 0) {
      const double t = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
      if (first < 0)
        first = t;
      else
        ++crossings;
      last = t;
    }
  }
  return crossings > 0 ? crossings * double(rate) / (last - first) : 0.0;
}

inline double Rms(const float* x, size_t n) {
  double s = 0;
  for (size_t i = 0; i < n; ++i) s += double(x[i]) * x[i];
  return n ? std::sqrt(s / n) : 0.0;
}

// First index whose magnitude exceeds threshold; n when none.
inline size_t FirstSound(const std::vector<float>& x, float threshold = 0.002f) {
  for (size_t i = 0; i < x.size(); ++i)
    if (std::fabs(x[i]) > threshold) return i;
  return x.size();
}

// Left channel of interleaved 16-bit stereo bytes.
inline std::vector<float> LeftOfS16Stereo(const std::vector<uint8_t>& bytes) {
  std::vector<float> out(bytes.size() / 4);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = int16_t(bytes[4 * i] | (bytes[4 * i + 1] << 8)) / 32768.0f;
  return out;
}

// The harness's ALSA "file" device over "null" is not paced in real time: it takes buffers as
// fast as Wine hands them on, and when the mixing thread is late (a busy machine) Wine fills in
// exact digital silence. Removes such runs between from and to, returning how many there were;
// the tracks played here never hold 64 exact zeros in a row themselves.
inline size_t RemoveStarvation(std::vector<float>& x, size_t from, size_t to, size_t minRun = 64) {
  std::vector<float> out(x.begin(), x.begin() + from);
  size_t runs = 0;
  for (size_t i = from; i < x.size();) {
    size_t j = i;
    while (j < x.size() && j < to && x[j] == 0.0f) ++j;
    if (j - i >= minRun) {
      ++runs;
      i = j;
      continue;
    }
    if (j == i) ++j;
    out.insert(out.end(), x.begin() + i, x.begin() + j);
    i = j;
  }
  x.swap(out);
  return runs;
}

}  // namespace svtest
