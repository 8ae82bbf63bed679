// mod_player.cpp — MOD loading, the row/tick sequencer with its effects, and the voice mixer.
#include "mod_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sva {

namespace {

constexpr size_t kHeaderBytes = 1084;  // title, 31 sample headers, order list, tag
constexpr int kRows = 64;
constexpr double kPaulaClock = 3546894.6;  // PAL Amiga: frequency = clock / period
// Bounds for the period slides (effects 1, 2, E1 and E2). A note's own period and a tone
// portamento are not clamped to them.
constexpr int kPeriodMin = 113, kPeriodMax = 856;
constexpr uint64_t kPrescanLimitSeconds = 2 * 3600;  // a song that never ends stops being counted

// The positive half of a sine wave, peak 255; VibratoValue negates it for positions 32 to 63.
const int kSine[32] = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212,
                       224, 235, 244, 250, 253, 255, 253, 250, 244, 235, 224,
                       212, 197, 180, 161, 141, 120, 97,  74,  49,  24};

int Be16(const uint8_t* p) { return (p[0] << 8) | p[1]; }

// Channels named by the tag at offset 1080; 0 when it is not a MOD tag we know.
int ChannelsFromTag(const uint8_t* t) {
  if (!std::memcmp(t, "M.K.", 4) || !std::memcmp(t, "M!K!", 4) || !std::memcmp(t, "FLT4", 4) ||
      !std::memcmp(t, "4CHN", 4))
    return 4;
  if (!std::memcmp(t, "FLT8", 4) || !std::memcmp(t, "CD81", 4) || !std::memcmp(t, "OCTA", 4))
    return 8;
  if (t[0] >= '1' && t[0] <= '9' && !std::memcmp(t + 1, "CHN", 3)) return t[0] - '0';
  // Two-digit tags: "12CH" gives 12 channels, while "33CH" is over the limit of 32 and gives 0.
  if (t[0] >= '1' && t[0] <= '3' && t[1] >= '0' && t[1] <= '9' && t[2] == 'C' && t[3] == 'H') {
    const int n = (t[0] - '0') * 10 + (t[1] - '0');
    return n <= 32 ? n : 0;
  }
  return 0;
}

int ClampPeriod(int p) { return std::min(std::max(p, kPeriodMin), kPeriodMax); }
int ClampVolume(int v) { return std::min(std::max(v, 0), 64); }

// The period of a note shifted by finetune eighths of a semitone (as ProTracker's tables).
int Finetuned(int period, int finetune) {
  if (finetune == 0) return period;
  // An octave has 96 eighths of a semitone and halves the period. Period 428 with finetune 7
  // becomes 428 * 2^(-7/96), rounded to 407: a shorter period, so a higher pitch.
  return int(std::lround(period * std::pow(2.0, -finetune / 96.0)));
}

}  // namespace

// Everything the player needs is copied out of bytes, so the buffer may go once this returns. Null
// means a file shorter than the header, an unknown tag, a song length outside 1..128, patterns
// that do not fit in the file, or a rate below 1000 Hz.
std::unique_ptr<ModPlayer> ModPlayer::Load(const uint8_t* bytes, size_t size, int outRate,
                                           const ModOptions& options) {
  if (size < kHeaderBytes || outRate < 1000) return nullptr;
  const int channels = ChannelsFromTag(bytes + 1080);
  if (channels == 0) return nullptr;
  std::unique_ptr<ModPlayer> m(new ModPlayer());
  m->outRate_ = outRate;
  m->options_ = options;
  m->channels_ = channels;
  m->songLength_ = bytes[950];
  m->restartOrder_ = bytes[951];
  if (m->songLength_ < 1 || m->songLength_ > 128) return nullptr;
  std::memcpy(m->orders_, bytes + 952, 128);

  const size_t patternBytes = size_t(kRows) * channels * 4;
  int maxAll = 0, maxUsed = 0;
  for (int i = 0; i < 128; ++i) {
    maxAll = std::max(maxAll, int(m->orders_[i]));
    if (i < m->songLength_) maxUsed = std::max(maxUsed, int(m->orders_[i]));
  }
  // Patterns count as the highest entry of the whole order list; some writers leave junk
  // after the song's end, so fall back to the entries in use when the file is too short.
  int patterns = maxAll + 1;
  if (kHeaderBytes + patterns * patternBytes > size) patterns = maxUsed + 1;
  if (kHeaderBytes + patterns * patternBytes > size) return nullptr;
  m->patternCount_ = patterns;
  m->patterns_.assign(bytes + kHeaderBytes, bytes + kHeaderBytes + patterns * patternBytes);

  // Sample data follows the patterns in order; a length beyond the file keeps what is there.
  size_t pos = kHeaderBytes + patterns * patternBytes;
  for (int i = 0; i < 31; ++i) {
    const uint8_t* h = bytes + 20 + 30 * i;
    Sample& s = m->samples_[i];
    // The header counts lengths and loop points in 16-bit words, hence the doubling to bytes. The
    // finetune below is a signed nibble: 0xF is -1, 8 is -8.
    size_t length = size_t(Be16(h + 22)) * 2;
    s.finetune = (h[24] & 0x0F) >= 8 ? (h[24] & 0x0F) - 16 : (h[24] & 0x0F);
    s.volume = ClampVolume(h[25]);
    size_t loopStart = size_t(Be16(h + 26)) * 2;
    size_t loopLength = size_t(Be16(h + 28)) * 2;
    // pos never passes size, because the patterns were checked to fit and each sample is cut to
    // what remains. The subtraction therefore cannot wrap, and samples beyond a truncated end are
    // simply empty.
    length = std::min(length, size - pos);
    s.data.assign(reinterpret_cast<const int8_t*>(bytes + pos),
                  reinterpret_cast<const int8_t*>(bytes + pos + length));
    pos += length;
    // A loop of one word (2 bytes) or less means no loop. From here on loopLength 0 is the mark of
    // an unlooped sample, and a kept loop always ends within the data, which MixVoices relies on
    // when it wraps the position.
    if (loopLength > 2 && loopStart < length) {
      s.loopStart = loopStart;
      s.loopLength = std::min(loopLength, length - loopStart);
      if (s.loopLength <= 2) s.loopStart = s.loopLength = 0;
    }
  }
  m->visited_.assign(size_t(128) * kRows, 0);
  // The prescan runs the real sequencer and leaves its state at the end of the pass, so the reset
  // has to come after it.
  if (options.prescan) m->lengthFrames_ = m->Prescan();
  m->ResetState();
  return m;
}

void ModPlayer::ResetState() {
  voices_.assign(channels_, Voice());
  for (int c = 0; c < channels_; ++c) {
    // Amiga channel order: left, right, right, left.
    const int k = c & 3;
    voices_[c].pan = (k == 0 || k == 3) ? -1.0f : 1.0f;
  }
  speed_ = 6;
  tempo_ = 125;
  order_ = row_ = tick_ = 0;
  patternDelay_ = 0;
  breakRow_ = jumpOrder_ = loopJumpRow_ = -1;
  tickFramesLeft_ = 0;
  ended_ = passEnded_ = started_ = false;
  std::fill(visited_.begin(), visited_.end(), 0);
}

void ModPlayer::Restart() { ResetState(); }

// A tick lasts 2.5 / tempo seconds: tempo 125 at 44100 Hz gives 220500 / 250 = 882 frames. With a
// rate of at least 1000 and a tempo of at most 255 the result is at least 9, so Render always
// moves forward.
size_t ModPlayer::FramesPerTick() const { return size_t(outRate_) * 5 / (size_t(tempo_) * 2); }

void ModPlayer::Trigger(Voice& v, int period) {
  v.period = period;
  v.playPeriod = period;
  // Bit 2 of the waveform number lets the oscillator run on across notes; otherwise each note
  // starts its wave afresh.
  v.vibratoPos = (v.vibratoWave & 4) ? v.vibratoPos : 0;
  v.tremoloPos = (v.tremoloWave & 4) ? v.tremoloPos : 0;
  if (!v.sample || v.sample->data.empty()) {
    v.active = false;
    return;
  }
  v.position = 0;
  // Sample offset, in units of 256 bytes: parameter 0x10 starts at byte 4096, and parameter 0
  // repeats the last offset given. A start beyond the data falls back to the loop, or silences the
  // voice when there is none.
  if (v.effect == 9) {
    if (v.param) v.sampleOffset = v.param;
    v.position = double(v.sampleOffset) * 256;
    if (v.position >= v.sample->data.size()) {
      if (v.sample->loopLength)
        v.position = double(v.sample->loopStart);
      else {
        v.active = false;
        return;
      }
    }
  }
  v.active = true;
  if (options_.ramps) v.gain = 0;  // attack from silence, no click
}

// Reads one row of cells, one for each voice, and performs what belongs to the row's first tick.
// Jumps, breaks and loops are only noted here; EndRow carries them out once the row's ticks have
// passed.
bool ModPlayer::StartRow() {
  const int pattern = orders_[order_];
  if (pattern >= patternCount_) return false;
  const size_t rowIndex = size_t(order_) * kRows + row_;
  bool inLoop = false;
  // Rows replayed while a pattern loop is counting are not marked, so visited_ records the song's
  // own path rather than its repeats.
  for (const Voice& v : voices_) inLoop = inLoop || v.loopCount > 0;
  if (!inLoop) visited_[rowIndex] = 1;
  const uint8_t* cell = &patterns_[(size_t(pattern) * kRows + row_) * channels_ * 4];
  for (int c = 0; c < channels_; ++c, cell += 4) {
    Voice& v = voices_[c];
    // The sample number is split over two bytes. The cell 11 AC 2C 40 (hex) holds sample 0x12,
    // period 0x1AC = 428, effect C and parameter 0x40, which sets the volume to 64.
    const int sampleNumber = (cell[0] & 0xF0) | (cell[2] >> 4);
    const int period = ((cell[0] & 0x0F) << 8) | cell[1];
    v.effect = cell[2] & 0x0F;
    v.param = cell[3];
    const int x = v.param >> 4, y = v.param & 0x0F;
    v.delayedNote = 0;
    // A sample number without a period resets volume and finetune but does not trigger: a sounding
    // voice carries on at its old position in the new sample's data.
    if (sampleNumber >= 1 && sampleNumber <= 31) {
      v.sample = &samples_[sampleNumber - 1];
      v.sampleNumber = sampleNumber;
      v.volume = v.sample->volume;
      v.finetune = v.sample->finetune;
    }
    // This has to precede the note, because the new finetune already applies to the period on the
    // same row.
    if (v.effect == 0xE && x == 5) v.finetune = y >= 8 ? y - 16 : y;
    if (period > 0) {
      const int tuned = Finetuned(period, v.finetune);
      // With effects 3 and 5 the note is only a target to slide to. A note delayed by ED waits for
      // TickEffects; with a delay of 0 it is triggered at once.
      if (v.effect == 3 || v.effect == 5)
        v.portaTarget = tuned;
      else if (v.effect == 0xE && x == 0xD && y > 0)
        v.delayedNote = tuned;
      else
        Trigger(v, tuned);
    }
    switch (v.effect) {
      case 3:
        if (v.param) v.portaSpeed = v.param;
        break;
      case 4:
        // A zero nibble keeps the earlier speed or depth, so each can be changed alone.
        if (x) v.vibratoSpeed = x;
        if (y) v.vibratoDepth = y;
        break;
      case 7:
        if (x) v.tremoloSpeed = x;
        if (y) v.tremoloDepth = y;
        break;
      case 0xB:
        jumpOrder_ = v.param;
        break;
      case 0xC:
        v.volume = ClampVolume(v.param);
        break;
      case 0xD:
        // The parameter is read as two decimal digits, not as hex: 0x32 means row 32. A row past
        // the pattern becomes 0.
        breakRow_ = x * 10 + y;
        if (breakRow_ >= kRows) breakRow_ = 0;
        break;
      case 0xE:
        switch (x) {
          case 1:
            v.period = ClampPeriod(v.period - y);
            break;
          case 2:
            v.period = ClampPeriod(v.period + y);
            break;
          case 4:
            v.vibratoWave = y;
            break;
          case 6:
            // E60 marks the row to return to, and E6y returns y times, so the section plays y + 1
            // times. With y = 2 the counter goes to 2 (jump), 1 (jump), then 0, and the song moves
            // on with the counter ready for another loop.
            if (y == 0)
              v.loopRow = row_;
            else if (v.loopCount == 0) {
              v.loopCount = y;
              loopJumpRow_ = v.loopRow;
            } else if (--v.loopCount > 0)
              loopJumpRow_ = v.loopRow;
            break;
          case 7:
            v.tremoloWave = y;
            break;
          case 0xA:
            v.volume = ClampVolume(v.volume + y);
            break;
          case 0xB:
            v.volume = ClampVolume(v.volume - y);
            break;
          case 0xC:
            if (y == 0) v.volume = 0;
            break;
          case 0xE:
            patternDelay_ = y;
            break;
        }
        break;
      case 0xF:
        // 1 to 31 set the ticks per row, 32 and up the tempo. 0 is ignored, which keeps speed_
        // nonzero for the modulo in TickEffects.
        if (v.param > 0 && v.param < 32)
          speed_ = v.param;
        else if (v.param >= 32)
          tempo_ = v.param;
        break;
    }
    v.playPeriod = v.period;
    v.playVolume = v.volume;
  }
  return true;
}

// Positions run from 0 to 63, and the second half is the first negated. The result lies within
// -255..255; waveform 3 is treated as the sine.
int ModPlayer::VibratoValue(int wave, int pos) const {
  int value;
  switch (wave & 3) {
    case 1:
      value = (pos & 31) * 8;
      break;  // ramp
    case 2:
      value = 255;
      break;  // square
    default:
      value = kSine[pos & 31];
      break;
  }
  return (pos & 32) ? -value : value;
}

void ModPlayer::TickEffects() {
  // Under a pattern delay tick_ counts on past speed_, and the modulo makes tick-based effects
  // repeat for each repetition: at speed 6, tick 7 is tick 1 again.
  const int rowTick = tick_ % speed_;
  for (Voice& v : voices_) {
    const int x = v.param >> 4, y = v.param & 0x0F;
    v.playPeriod = v.period;
    v.playVolume = v.volume;
    auto volumeSlide = [&] {
      // When both nibbles are set, the slide up wins.
      v.volume = ClampVolume(x ? v.volume + x : v.volume - y);
      v.playVolume = v.volume;
    };
    auto tonePorta = [&] {
      // The slide stops exactly on its target: from 428 to 404 at speed 10 it passes 418 and 408,
      // then lands on 404.
      if (!v.portaTarget || !v.portaSpeed) return;
      if (v.period < v.portaTarget)
        v.period = std::min(v.period + v.portaSpeed, v.portaTarget);
      else if (v.period > v.portaTarget)
        v.period = std::max(v.period - v.portaSpeed, v.portaTarget);
      v.playPeriod = v.period;
    };
    auto vibrato = [&] {
      // Only the played period swings; v.period stays put, so the note returns to pitch when the
      // effect ends. At depth 8 the peak shift is 255 * 8 / 128 = 15.
      v.playPeriod = v.period + VibratoValue(v.vibratoWave, v.vibratoPos) * v.vibratoDepth / 128;
      v.vibratoPos = (v.vibratoPos + v.vibratoSpeed) & 63;
    };
    switch (v.effect) {
      case 0:
        if (v.param) {
          // Arpeggio cycles through the base note, x and y semitones up. Parameter 0x37 on period
          // 428 plays 428, 360, 286, then 428 again.
          const int semis = rowTick % 3 == 1 ? x : rowTick % 3 == 2 ? y : 0;
          v.playPeriod = int(std::lround(v.period / std::pow(2.0, semis / 12.0)));
        }
        break;
      case 1:
        v.period = ClampPeriod(v.period - v.param);
        v.playPeriod = v.period;
        break;
      case 2:
        v.period = ClampPeriod(v.period + v.param);
        v.playPeriod = v.period;
        break;
      case 3:
        tonePorta();
        break;
      case 4:
        vibrato();
        break;
      case 5:
        tonePorta();
        volumeSlide();
        break;
      case 6:
        vibrato();
        volumeSlide();
        break;
      case 7:
        v.playVolume =
            ClampVolume(v.volume + VibratoValue(v.tremoloWave, v.tremoloPos) * v.tremoloDepth / 64);
        v.tremoloPos = (v.tremoloPos + v.tremoloSpeed) & 63;
        break;
      case 0xA:
        volumeSlide();
        break;
      case 0xE:
        // Retriggers every y ticks; the test of y also guards the modulo. The volume is left as it
        // is.
        if (x == 9 && y && rowTick % y == 0 && v.period) Trigger(v, v.period);
        if (x == 0xC && rowTick == y) {
          v.volume = 0;
          v.playVolume = 0;
        }
        // rowTick stays below speed_, so a delay of speed_ ticks or more means that the note is
        // not played.
        if (x == 0xD && rowTick == y && v.delayedNote) Trigger(v, v.delayedNote);
        break;
    }
  }
}

// Chooses the next row. A pattern loop outranks jumps and breaks, and these outrank the plain
// step. With both a jump and a break on one row, the jump gives the order and the break the row.
void ModPlayer::EndRow() {
  patternDelay_ = 0;
  int order = order_, row = row_;
  if (loopJumpRow_ >= 0) {
    row = loopJumpRow_;
  } else if (jumpOrder_ >= 0 || breakRow_ >= 0) {
    order = jumpOrder_ >= 0 ? jumpOrder_ : order_ + 1;
    row = breakRow_ >= 0 ? breakRow_ : 0;
    // A jump to a row already played completes a pass. That stops Prescan but not the playing. The
    // order is compared first because a jump parameter can reach 255, beyond the end of visited_.
    if (order < songLength_ && visited_[size_t(order) * kRows + row]) passEnded_ = true;
  } else if (++row >= kRows) {
    row = 0;
    ++order;
  }
  loopJumpRow_ = jumpOrder_ = breakRow_ = -1;
  if (order >= songLength_) {
    passEnded_ = true;
    if (!options_.loop) {
      ended_ = true;
      return;
    }
    // A looping song goes on at its restart entry, or at 0 when that entry lies outside the song.
    // The row is always 0 here, even after a break.
    order = restartOrder_ < songLength_ ? restartOrder_ : 0;
    row = 0;
  }
  if (passEnded_) std::fill(visited_.begin(), visited_.end(), 0);
  order_ = order;
  row_ = row;
}

void ModPlayer::UpdateVoiceOutput(Voice& v) {
  // Scales each voice so that a side cannot exceed full scale: with 4 channels each gets 0.5, and
  // two share a side.
  const float mix = 2.0f / float(std::max(channels_, 2));
  v.targetGain = v.playVolume / 64.0f * mix;
  // With ramps on, gain is left behind and MixVoices moves it towards the target frame by frame.
  if (!options_.ramps) v.gain = v.targetGain;
}

// One tick of the sequencer: the row's notes on its first tick, effects on the others.
// False at the song's end.
bool ModPlayer::AdvanceTick() {
  if (!started_) {
    // The first call plays the row that ResetState chose; going through EndRow would skip it.
    started_ = true;
    if (!StartRow()) {
      ended_ = true;
      return false;
    }
  } else if (++tick_ >= speed_ * (1 + patternDelay_)) {
    tick_ = 0;
    EndRow();
    if (ended_) return false;
    if (!StartRow()) {
      ended_ = true;
      return false;
    }
  } else {
    TickEffects();
  }
  for (Voice& v : voices_) UpdateVoiceOutput(v);
  // Computed after the row, so a tempo change on this row already sets the length of its first
  // tick.
  tickFramesLeft_ = FramesPerTick();
  return true;
}

// Runs the sequencer without mixing until one pass through the song is over.
uint64_t ModPlayer::Prescan() {
  ResetState();
  uint64_t total = 0;
  const uint64_t limit = kPrescanLimitSeconds * uint64_t(outRate_);
  // passEnded_ is tested after AdvanceTick, so the first tick of the next pass is not counted. It
  // ends the count for looping songs too, which never set ended_ by reaching the last order.
  while (total < limit && AdvanceTick() && !passEnded_) {
    total += tickFramesLeft_;
    tickFramesLeft_ = 0;
  }
  return total;
}

// Cuts the request at tick boundaries, since gains and periods change only there. With 882-frame
// ticks a first request for 1000 frames mixes 882, then 118, and leaves 764 for the next call.
size_t ModPlayer::Render(float* out, size_t frames) {
  size_t done = 0;
  while (done < frames && !ended_) {
    if (tickFramesLeft_ == 0 && !AdvanceTick()) break;
    const size_t n = std::min(frames - done, tickFramesLeft_);
    MixVoices(out + 2 * done, n);
    done += n;
    tickFramesLeft_ -= n;
  }
  return done;
}

void ModPlayer::MixVoices(float* out, size_t frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  const float rampStep = 1.0f / kRampFrames;
  for (Voice& v : voices_) {
    if (!v.active || v.playPeriod <= 0) continue;
    const Sample& s = *v.sample;
    const size_t length = s.data.size();
    // Sample bytes to advance per output frame: period 428 is about 8287 Hz, which at 44100 Hz
    // gives a step of about 0.188.
    const double step = kPaulaClock / v.playPeriod / outRate_;
    const float left = v.pan <= 0 ? 1.0f : 1.0f - v.pan;
    const float right = v.pan >= 0 ? 1.0f : 1.0f + v.pan;
    const size_t loopEnd = s.loopStart + s.loopLength;
    for (size_t i = 0; i < frames; ++i) {
      const size_t index = size_t(v.position);
      if (index >= length) {  // the sample was changed under a playing note
        v.active = false;
        break;
      }
      const float frac = float(v.position - double(index));
      size_t nextIndex = index + 1;
      // Interpolation looks across the seam: the last byte of a loop blends into the loop's first,
      // and the last byte of an unlooped sample fades to 0.
      if (s.loopLength && nextIndex >= loopEnd) nextIndex = s.loopStart;
      const float a = s.data[index] / 128.0f;
      const float b = nextIndex < length ? s.data[nextIndex] / 128.0f : 0.0f;
      if (v.gain < v.targetGain)
        v.gain = std::min(v.gain + rampStep, v.targetGain);
      else if (v.gain > v.targetGain)
        v.gain = std::max(v.gain - rampStep, v.targetGain);
      const float value = (a + (b - a) * frac) * v.gain;
      out[2 * i] += value * left;
      out[2 * i + 1] += value * right;
      v.position += step;
      // The first pass runs from the start of the sample to the loop's end, and later ones stay
      // within the loop. A step may be longer than a short loop, so one subtraction might not be
      // enough.
      if (s.loopLength) {
        while (v.position >= double(loopEnd)) v.position -= double(s.loopLength);
      } else if (v.position >= double(length)) {
        v.active = false;
        break;
      }
    }
  }
}

}  // namespace sva
