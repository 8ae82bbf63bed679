// pool.h - a pool of one kind of device resource (internal): entries addressed by a checked
// handle, the slot's index plus the slot's generation.
//
// Engine records are copied by value, so a copy may hold a handle long after its entry went. A
// slot's generation moves on whenever its entry is removed, so such a handle never reaches the
// entry that takes the slot next: Get answers null, and the copy draws nothing. Records keep the
// back end's own names (pointers, GL names) in the fields their layout fixes; the handle beside
// them is what the engine resolves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vl {

// Low 16 bits: the slot's index plus the pool's first index; high 16 bits: its generation (never
// 0, so a handle of 0 is none).
using Handle = uint32_t;
constexpr Handle kNoHandle = 0;

template <typename T>
class Pool {
 public:
  // Pools of the same kind on the two back ends take disjoint index ranges, so that a handle of
  // one is never taken for an entry of the other.
  explicit Pool(uint32_t firstIndex) : firstIndex_(firstIndex) {}

  Handle Add(T value) {
    uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else if (slots_.size() < kSlotsPerPool) {
      slot = static_cast<uint32_t>(slots_.size());
      slots_.push_back(Slot{});
    } else {
      return kNoHandle;  // full: the resource is made, but no copy can find it
    }
    Slot& s = slots_[slot];
    s.value = std::move(value);
    s.live = true;
    return (static_cast<uint32_t>(s.generation) << 16) | (slot + firstIndex_);
  }

  T* Get(Handle handle) {
    Slot* s = Find(handle);
    return s ? &s->value : nullptr;
  }

  // Frees the entry's slot; the handle and its copies reach nothing from now on. False when the
  // handle was stale already.
  bool Remove(Handle handle) {
    Slot* s = Find(handle);
    if (!s) return false;
    s->live = false;
    s->value = T{};
    // A slot that has used up its generations is retired rather than reused.
    if (++s->generation != 0) free_.push_back(static_cast<uint32_t>(s - slots_.data()));
    return true;
  }

  // Calls f(handle, entry) for every live entry; f may Remove the entry it is given.
  template <typename F>
  void ForEach(F f) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].live)
        f((static_cast<uint32_t>(slots_[i].generation) << 16) |
              (static_cast<uint32_t>(i) + firstIndex_),
          slots_[i].value);
  }

  std::size_t LiveCount() const {
    std::size_t n = 0;
    for (const Slot& s : slots_) n += s.live;
    return n;
  }

 private:
  static constexpr uint32_t kSlotsPerPool = 0x8000;
  struct Slot {
    T value{};
    uint16_t generation = 1;
    bool live = false;
  };

  Slot* Find(Handle handle) {
    const uint32_t index = handle & 0xFFFF;
    if (index < firstIndex_ || index - firstIndex_ >= slots_.size()) return nullptr;
    Slot& s = slots_[index - firstIndex_];
    if (!s.live || s.generation != (handle >> 16)) return nullptr;
    return &s;
  }

  uint32_t firstIndex_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

// First indices of the two back ends' pools of one kind.
constexpr uint32_t kOpenGLPoolIndex = 0;
constexpr uint32_t kDirect3D9PoolIndex = 0x8000;

}  // namespace vl
