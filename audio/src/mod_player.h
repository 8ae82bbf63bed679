// mod_player.h — ProTracker MOD music: loads 4/6/8-channel modules with 31 samples and plays
// them as a Channel at the output rate. Effects: arpeggio, portamento up/down, tone
// portamento, vibrato, tremolo, volume slide (and the combined 5/6), sample offset, position
// jump, set volume, pattern break, set speed/tempo and the E-commands (fine slides, pattern
// loop, retrigger, note cut/delay, pattern delay, finetune, vibrato waveform). Portable.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "channel.h"

namespace sva {

struct ModOptions {
  bool loop = false;     // start again after the last order
  bool ramps = false;    // ramp every volume change over a few milliseconds
  bool prescan = false;  // compute the length while loading
};

class ModPlayer : public Channel {
 public:
  // nullptr unless the bytes are a MOD with a known tag and all its pattern data.
  static std::unique_ptr<ModPlayer> Load(const uint8_t* bytes, size_t size, int outRate,
                                         const ModOptions& options);

  size_t Render(float* out, size_t frames) override;
  void Restart() override;

  int ChannelCount() const { return channels_; }
  // Output frames of one pass through the song (end of the order list or a jump back to a row
  // already played); 0 unless loaded with prescan.
  uint64_t LengthFrames() const { return lengthFrames_; }

  static constexpr int kRampFrames = 64;  // ~1.5 ms at 44.1 kHz

 private:
  struct Sample {
    std::vector<int8_t> data;
    int volume = 0;         // 0..64
    int finetune = 0;       // -8..7
    size_t loopStart = 0;   // bytes
    size_t loopLength = 0;  // bytes; 0: no loop
  };
  struct Voice {
    const Sample* sample = nullptr;
    int sampleNumber = 0;
    bool active = false;
    double position = 0;  // in sample frames
    int period = 0;       // current period (slides change it)
    int playPeriod = 0;   // period sounding this tick (arpeggio and vibrato on top)
    int volume = 0;       // 0..64, as set
    int playVolume = 0;   // with tremolo
    int finetune = 0;
    int effect = 0, param = 0;
    int portaTarget = 0, portaSpeed = 0;
    int vibratoSpeed = 0, vibratoDepth = 0, vibratoPos = 0, vibratoWave = 0;
    int tremoloSpeed = 0, tremoloDepth = 0, tremoloPos = 0, tremoloWave = 0;
    int loopRow = 0, loopCount = 0;
    int delayedNote = 0;  // ED: the cell's period, triggered later
    int sampleOffset = 0;
    float gain = 0, targetGain = 0;  // ramped gain
    float pan = 0;                   // -1 left .. 1 right
  };

  ModPlayer() = default;
  void ResetState();
  bool StartRow();     // reads the row; false at the song's end
  void TickEffects();  // effects of ticks after the first
  void EndRow();       // advances row/order (jumps, breaks, loops)
  void Trigger(Voice& v, int period);
  void UpdateVoiceOutput(Voice& v);
  void MixVoices(float* out, size_t frames);
  int VibratoValue(int wave, int pos) const;
  size_t FramesPerTick() const;
  bool AdvanceTick();
  uint64_t Prescan();

  int outRate_ = 44100;
  ModOptions options_;
  int channels_ = 4;
  Sample samples_[31];
  std::vector<uint8_t> patterns_;  // 64 rows * channels_ * 4 bytes each
  int patternCount_ = 0;
  int songLength_ = 0;
  int restartOrder_ = 0;
  uint8_t orders_[128] = {};

  // Play state
  std::vector<Voice> voices_;
  int speed_ = 6, tempo_ = 125;
  int order_ = 0, row_ = 0, tick_ = 0;
  int patternDelay_ = 0;  // EE: extra rows' worth of ticks on this row
  int breakRow_ = -1, jumpOrder_ = -1;
  int loopJumpRow_ = -1;
  size_t tickFramesLeft_ = 0;
  bool ended_ = false;
  bool started_ = false;
  std::vector<uint8_t> visited_;  // order * 64 + row, for the end of one pass
  bool passEnded_ = false;        // a jump went back to a row already played
  uint64_t lengthFrames_ = 0;
};

}  // namespace sva
