// Marking: the mark stack, the mark bits and the Mark operations of the base object. An object
// is marked once per collection (lastMarkEpoch = epoch); marking it queues what it refers to,
// each object at most once (the queued flag), so the stack holds every reachable object once.
// Objects of generations above markFilter are neither queued nor marked unless forced: a
// collection of the young generations stops at the old ones, whose references into the young
// ones the remembered sets supply.
#include "runtime/Files/Code/GCState.h"

#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/WeakRef.h"
#include "runtime/Platform/Assert.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"

namespace {

void SetMarkBit(uint32_t* markBits, int32_t bitCount, int32_t slot) {
  if (slot >= 0 && slot < bitCount) markBits[slot >> 5] |= 1u << (slot & 31);
}

}  // namespace

void GCMark_GrowStack() {
  int32_t capacity = g_GC.stackCapacity > 0 ? g_GC.stackCapacity * 2 : 1;
  g_GC.stack = static_cast<GCMarkEntry*>(
      KV_REALLOC(g_GC.stack, sizeof(GCMarkEntry) * static_cast<uint64_t>(capacity)));
  g_GC.stackCapacity = capacity;
}

void GCMark_ResizeBits(bool clearAll) {
  int32_t words = (g_GCSlots.capacity + 31) / 32;
  int32_t oldWords = g_GC.markWords;
  if (words != oldWords) {
    g_GC.markBits = static_cast<uint32_t*>(
        KV_REALLOC(g_GC.markBits, sizeof(uint32_t) * static_cast<uint64_t>(words > 0 ? words : 1)));
    g_GC.markWords = words;
  }
  int32_t first = clearAll ? 0 : oldWords;
  for (int32_t i = first; i < words; ++i) g_GC.markBits[i] = 0;
}

void GCMark_AbandonStack() {
  for (int32_t i = 0; i < g_GC.stackCount; ++i) {
    if (KVObjectBase* object = g_GC.stack[i].object) object->flags &= ~OBJECT_FLAG_QUEUED;
  }
  g_GC.stackCount = 0;
  g_GC.stackProcessed = 0;
}

void GCMark_DropQueued(KVObjectBase* object) {
  for (int32_t i = g_GC.stackProcessed; i < g_GC.stackCount; ++i) {
    if (g_GC.stack[i].object == object) g_GC.stack[i].object = nullptr;
  }
  object->flags &= ~OBJECT_FLAG_QUEUED;
}

bool GCMark_Run(bool restart, int32_t minSteps, int64_t deadline, int64_t t0,
                GCGeneration* record) {
  const int32_t bitCount = g_GCSlots.capacity < g_GC.markWords * 32 ? g_GCSlots.capacity
                                                                      : g_GC.markWords * 32;
  int32_t steps = 0;
  while (g_GC.stackProcessed < g_GC.stackCount) {
    GCMarkEntry entry = g_GC.stack[g_GC.stackProcessed++];
    if (KVObjectBase* object = entry.object) {
      KV_ASSERT((object->flags & OBJECT_FLAG_QUEUED) != 0);  // set while it waits on the stack
      g_GC.force = entry.force;
      // Marking may queue more entries and move the stack: the entry was copied out first.
      object->Mark(g_GC.markBits, bitCount);
      object->flags &= ~OBJECT_FLAG_QUEUED;
    }
    ++steps;
    if (!restart && steps >= minSteps && (steps & 31) == 0) {
      int64_t now = Timing_Time();
      if (now > deadline) {
        record->traversalTime += now - t0;
        return false;
      }
    }
  }
  g_GC.stackCount = 0;
  g_GC.stackProcessed = 0;
  return true;
}

// --- The object's side ---------------------------------------------------------------------------

void KVObjectBase::QueueForMark(KVObjectBase* object, bool force) {
  if (object != nullptr) GCMark_Queue(object, force);
}

void GC_MarkValue(const RValue* value, KVObjectBase*) { GCMark_QueueValue(value); }

bool KVObjectBase::Mark(uint32_t* markBits, int32_t bitCount) {
  bool forced = g_GC.force;
  g_GC.force = false;
  if (!forced && generation > g_GC.markFilter) return false;
  if (lastMarkEpoch == g_GC.epoch) return false;
  lastMarkEpoch = g_GC.epoch;
  ++g_GC.markedCount;
  flags &= ~OBJECT_FLAG_DISPOSED;
  if (objectKind == OBJECT_KIND_METHOD) {
    auto* method = static_cast<CScriptRef*>(this);
    GCMark_QueueValue(&method->methodContext);
    GCMark_QueueValue(&method->boundSelf);
    if (method->statics != nullptr) GCMark_Queue(method->statics, false);
  }
  SetMarkBit(markBits, bitCount, gcSlot);
  if (prototype != nullptr) GCMark_Queue(prototype, false);
  if (members.Count() > 0) {
    const MemberMap::Cell* cells = members.Cells();
    for (int32_t i = 0, n = members.Capacity(); i < n; ++i) {
      if (cells[i].hash != 0) GCMark_QueueValue(cells[i].value);
    }
  }
  if (slots != nullptr) {
    for (int32_t i = 0; i < slotCount; ++i) GCMark_QueueValue(&slots[i]);
  }
  for (uint32_t i = 0; i < weakRefCount; ++i) {
    GCMark_Queue(weakRefs[i], false);
  }
  return true;
}

bool KVObjectBase::MarkThisOnly(uint32_t* markBits, int32_t bitCount) {
  if (lastMarkEpoch >= g_GC.epoch) return false;
  lastMarkEpoch = g_GC.epoch;
  SetMarkBit(markBits, bitCount, gcSlot);
  return true;
}

void KVObjectBase::MarkChildren() {
  uint32_t* bits = g_GC.markBits;
  int32_t bitCount = g_GC.markWords * 32;
  if (prototype != nullptr) prototype->MarkThisOnly(bits, bitCount);
  auto markObjectOf = [bits, bitCount](const RValue* value) {
    uint32_t kind = value->kind & RVALUE_KIND_MASK;
    if ((kind == KIND_STRUCT || kind == KIND_ACCESSOR) && value->obj != nullptr) {
      value->obj->MarkThisOnly(bits, bitCount);
    }
  };
  members.ForEach([&markObjectOf](const MemberMap::Cell* cell) { markObjectOf(cell->value); });
  if (slots != nullptr) {
    for (int32_t i = 0; i < slotCount; ++i) markObjectOf(&slots[i]);
  }
}
