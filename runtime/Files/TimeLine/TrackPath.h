// The evaluation path stack (the chain of objects from the playing sequence down to the key
// being looked at) and the maps a sequence instance keys by such paths: which game instance an
// instance-track key drives, and which emitter and voice an audio-track key uses.
//
// Invariants:
// - The stack's capacity only grows (doubling, 1 when 0); a pop never takes the count below 0.
// - A path map holds at most one entry per path (equal count, same pointers in order); looking
//   up the current stack copies nothing.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SequenceEvalPathStack {
  int32_t count = 0;
  int32_t capacity = 0;
  const void** items = nullptr;
};
extern SequenceEvalPathStack SequenceEvalPath;

void Sequence_PushDrawStack(const void* object);
void Sequence_PopDrawStack();
// True when the object is on the stack already (the guard against a sequence inside itself).
bool Sequence_EvalPathHolds(const void* object);

// The key hash of a path: element k's low 32 bits rotated by (k + 7) mod 32 (the two shifts
// add up to 31), all folded by xor.
uint32_t TrackPath_Hash(const void* const* items, int32_t count);
bool TrackPath_Equals(const void* const* a, int32_t aCount, const void* const* b, int32_t bCount);

// The instance an instance-track key drives.
struct SequenceInstanceBinding {
  void* key = nullptr;  // the CInstanceTrackKey
  int32_t objectIndex = -1;
  int32_t instanceId = -1;
  bool owned = false;  // the sequence made the instance and destroys it
};

// The emitter and voice of an audio-track key.
struct SequenceAudioEntry {
  int32_t voiceId = -1;
  int32_t direction = 1;
  int32_t emitterId = -1;
};

template <typename V>
class TrackPathMap {
 public:
  struct Entry {
    std::vector<const void*> path;
    V value;
  };
  // The entry of the current evaluation path, or null.
  V* FindCurrent() { return Find(SequenceEvalPath.items, SequenceEvalPath.count); }
  V* Find(const void* const* items, int32_t count) {
    auto range = entries_.equal_range(TrackPath_Hash(items, count) & 0x7fffffffu);
    for (auto it = range.first; it != range.second; ++it) {
      const auto& p = it->second.path;
      if (TrackPath_Equals(p.data(), int32_t(p.size()), items, count)) return &it->second.value;
    }
    return nullptr;
  }
  // Enters (or replaces) the entry of the current path.
  V* InsertCurrent(const V& value) {
    if (V* found = FindCurrent()) {
      *found = value;
      return found;
    }
    const void* const* items = SequenceEvalPath.items;
    const int32_t count = SequenceEvalPath.count;
    auto it = entries_.emplace(TrackPath_Hash(items, count) & 0x7fffffffu,
                               Entry{std::vector<const void*>(items, items + count), value});
    return &it->second.value;
  }
  bool RemoveCurrent() {
    auto range = entries_.equal_range(TrackPath_Hash(SequenceEvalPath.items, SequenceEvalPath.count) & 0x7fffffffu);
    for (auto it = range.first; it != range.second; ++it) {
      const auto& p = it->second.path;
      if (!TrackPath_Equals(p.data(), int32_t(p.size()), SequenceEvalPath.items, SequenceEvalPath.count)) continue;
      entries_.erase(it);
      return true;
    }
    return false;
  }
  template <typename F>
  void ForEach(F&& f) {
    for (auto& [hash, entry] : entries_) f(entry.value);
  }
  int32_t Count() const { return int32_t(entries_.size()); }
  void Clear() { entries_.clear(); }

 private:
  std::unordered_multimap<uint32_t, Entry> entries_;
};
