// The base of every script-visible sequence object (sequences, sequence instances, tracks,
// animation curves, curve channels, curve points ...): a collected object with a change stamp.
//
// Invariants:
// - One global change counter, starting at 1, grows by one on every construction of a family
//   object and every MarkChanged; nothing resets it. Stamps are 64-bit, so comparisons stay right
//   however long the program runs.
// - An object's changeStamp is the counter value at its last change, or the newest stamp folded
//   in from the objects below it by Recompute; Recompute runs at most once per object per counter
//   value (checkedStamp).
// - Only the collector frees family objects; no destructor deletes another script object.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KVObjectBase.h"

// Object kinds 8-18 of ObjectKind's "classes of other subsystems": the sequence family (17 is not
// used).
constexpr int32_t OBJECT_KIND_SEQUENCE = 8;
constexpr int32_t OBJECT_KIND_SEQUENCE_INSTANCE = 9;
constexpr int32_t OBJECT_KIND_SEQUENCE_TRACK = 10;
constexpr int32_t OBJECT_KIND_ANIM_CURVE = 11;
constexpr int32_t OBJECT_KIND_ANIM_CURVE_CHANNEL = 12;
constexpr int32_t OBJECT_KIND_CURVE_POINT = 13;
constexpr int32_t OBJECT_KIND_KEYFRAME_STORE = 14;
constexpr int32_t OBJECT_KIND_KEYFRAME = 15;
constexpr int32_t OBJECT_KIND_TRACK_KEY = 16;
constexpr int32_t OBJECT_KIND_TRACK_EVAL_NODE = 18;

// The global change counter (main thread only).
extern int64_t g_SequenceChangeCounter;

class CSequenceBaseClass : public KVObjectBase {
 public:
  // Registered with the collector; both stamps take the counter, which then grows; kind 0 until
  // the derived constructor sets its own.
  CSequenceBaseClass();
  ~CSequenceBaseClass() override = default;

  // PreFree, the members, then delete (the plain free of every family class).
  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;

  // Folds the stamps of the objects below into changeStamp; the base has nothing below.
  virtual void Recompute() {}
  // Whether the object, or anything its Recompute looks at, changed after `stamp`.
  bool IsChangedSince(int64_t stamp) {
    if (checkedStamp < g_SequenceChangeCounter) {
      Recompute();
      checkedStamp = g_SequenceChangeCounter;
    }
    return stamp < changeStamp;
  }
  void MarkChanged() { changeStamp = g_SequenceChangeCounter++; }

  int64_t changeStamp = 0;
  int64_t checkedStamp = 0;
};

// Folds a child's newer stamp into its owner's (the step every Recompute repeats).
inline void Sequence_FoldStamp(CSequenceBaseClass* owner, int64_t since, CSequenceBaseClass* child) {
  if (child != nullptr && child->IsChangedSince(since) && child->changeStamp > owner->changeStamp) {
    owner->changeStamp = child->changeStamp;
  }
}

// True when the value holds an object of that kind.
bool Sequence_ValueIsKind(const RValue* value, int32_t kind);
// A new script array of references to the objects (Array_FromObjects).
void Array_FromObjects(RValue* out, KVObjectBase* const* objects, int32_t count);
// A memory-manager copy of a text (null stays null), and its release.
char* Sequence_CopyName(const char* text);
void Sequence_FreeName(char** name);
