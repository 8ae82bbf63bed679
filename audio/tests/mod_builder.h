// mod_builder.h — writes small synthetic ProTracker modules in memory for the tests.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace svtest {

// Collects samples, an order list and note cells, then serialises them into a module image. The
// setters may be called in any sequence, since Bytes() reads the builder's state only when called
// and leaves it unchanged. The image is a 1084-byte header, then the patterns, then the sample
// data in slot order.
struct ModCell {
  int sample = 0;  // 1..31, 0: none
  int period = 0;  // Amiga period, 0: no note
  int effect = 0;
  int param = 0;
};

struct ModSampleSpec {
  std::vector<int8_t> data;
  int volume = 64;
  int finetune = 0;
  int loopStartWords = 0, loopLengthWords = 0;  // loopLength 0/1: no loop
  int lengthWordsOverride = -1;                 // to write an absurd length field
};

class ModBuilder {
 public:
  explicit ModBuilder(int channels = 4, const char* tag = "M.K.")
      : channels_(channels), tag_(tag) {}
  // A looping sine with cycleLength samples per cycle.
  static ModSampleSpec Sine(int cycleLength, int cycles, int amplitude = 127) {
    ModSampleSpec s;
    for (int i = 0; i < cycleLength * cycles; ++i)
      s.data.push_back(
          int8_t(std::lround(amplitude * std::sin(2 * 3.14159265358979323846 * i / cycleLength))));
    s.loopStartWords = 0;
    // Whole cycles make the loop join without a step; Sine(32, 64) gives 2048 bytes, so 1024
    // words.
    s.loopLengthWords = int(s.data.size() / 2);
    return s;
  }
  void SetSample(int number, const ModSampleSpec& s) { samples_[number - 1] = s; }
  void SetOrders(const std::vector<int>& orders) { orders_ = orders; }
  void Set(int pattern, int row, int channel, const ModCell& c) {
    Grow(pattern);
    // Cells lie flat by pattern, row, channel: with 4 channels, pattern 1 row 10 channel 0 is (64
    // + 10) * 4 = 296. Row must stay below 64 and channel below channels_, as neither is checked.
    cells_[(size_t(pattern) * 64 + row) * channels_ + channel] = c;
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> b(1084, 0);
    std::memcpy(b.data(), "synthetic", 9);
    for (int i = 0; i < 31; ++i) {
      const ModSampleSpec& s = samples_[i];
      uint8_t* h = &b[20 + 30 * i];
      // The override changes only this header field; the data written below keeps its real size.
      const int words = s.lengthWordsOverride >= 0 ? s.lengthWordsOverride : int(s.data.size() / 2);
      h[22] = uint8_t(words >> 8);
      h[23] = uint8_t(words);
      h[24] = uint8_t(s.finetune & 15);
      h[25] = uint8_t(s.volume);
      h[26] = uint8_t(s.loopStartWords >> 8);
      h[27] = uint8_t(s.loopStartWords);
      const int loop = s.loopLengthWords > 1 ? s.loopLengthWords : 1;
      h[28] = uint8_t(loop >> 8);
      h[29] = uint8_t(loop);
    }
    b[950] = uint8_t(orders_.size());
    b[951] = 127;
    for (size_t i = 0; i < orders_.size(); ++i) b[952 + i] = uint8_t(orders_[i]);
    std::memcpy(&b[1080], tag_.data(), 4);
    int patterns = 0;
    // The highest order sets the pattern count, so orders {0, 2} write three patterns, and cells
    // in patterns past that are left out.
    for (int o : orders_) patterns = o + 1 > patterns ? o + 1 : patterns;
    for (int p = 0; p < patterns; ++p)
      for (int r = 0; r < 64; ++r)
        for (int c = 0; c < channels_; ++c) {
          ModCell cell;
          const size_t at = (size_t(p) * 64 + r) * channels_ + c;
          if (at < cells_.size()) cell = cells_[at];
          // The sample number is split over two bytes: sample 31 with period 428 (0x1AC) gives
          // 0x11, 0xAC, then 0xF in the third byte's high nibble.
          b.push_back(uint8_t((cell.sample & 0xF0) | ((cell.period >> 8) & 0x0F)));
          b.push_back(uint8_t(cell.period));
          b.push_back(uint8_t(((cell.sample & 0x0F) << 4) | (cell.effect & 0x0F)));
          b.push_back(uint8_t(cell.param));
        }
    for (const ModSampleSpec& s : samples_)
      for (int8_t v : s.data) b.push_back(uint8_t(v));
    return b;
  }

 private:
  void Grow(int pattern) {
    const size_t need = (size_t(pattern) + 1) * 64 * channels_;
    if (cells_.size() < need) cells_.resize(need);
  }
  int channels_;
  std::string tag_;
  ModSampleSpec samples_[31];
  std::vector<int> orders_ = {0};
  std::vector<ModCell> cells_;
};

}  // namespace svtest
