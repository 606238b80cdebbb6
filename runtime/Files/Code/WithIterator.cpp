#include "runtime/Files/Code/WithIterator.h"

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// How many targets the last gathering of a target number (by its low bits) found on this thread:
// the next starts with room for as many, so a statement run every frame over the same instances
// allocates its block once, grown no more.
constexpr int32_t kHintSlots = 64;
thread_local int32_t t_LastGathered[kHintSlots] = {};

int32_t& LastGathered(int32_t target) { return t_LastGathered[static_cast<uint32_t>(target) % kHintSlots]; }

// The gathered targets in gathering order, slot 0 kept for the sentinel.
struct Gathered {
  explicit Gathered(int32_t target) : target(target) {
    const int32_t hint = LastGathered(target);
    if (hint < 16) return;
    capacity = hint + 1;
    slots = static_cast<KVObjectBase**>(KV_ALLOC(static_cast<size_t>(capacity) * sizeof(KVObjectBase*)));
  }
  int32_t target;
  KVObjectBase** slots = nullptr;
  int32_t count = 0;  // targets, not counting the sentinel
  int32_t capacity = 0;

  void Append(KVObjectBase* object) {
    if (count + 1 >= capacity) {
      capacity = capacity == 0 ? 16 : capacity * 2;
      slots = static_cast<KVObjectBase**>(KV_REALLOC(slots, static_cast<size_t>(capacity) * sizeof(KVObjectBase*)));
    }
    slots[++count] = object;
  }
  // A target listed already moves to the end instead of appearing twice.
  void AppendOrMove(KVObjectBase* object) {
    for (int32_t i = 1; i <= count; ++i) {
      if (slots[i] != object) continue;
      for (int32_t j = i; j < count; ++j) slots[j] = slots[j + 1];
      slots[count] = object;
      return;
    }
    Append(object);
  }
};

// One pass over `self`: the block holds only the sentinel.
int32_t BeginSingle(WithIterator* iterator, KVObjectBase** self, KVObjectBase** other, KVObjectBase* pass,
                    KVObjectBase* passOther) {
  iterator->items = static_cast<KVObjectBase**>(KV_ALLOC(sizeof(KVObjectBase*)));
  iterator->items[0] = nullptr;
  iterator->cursor = iterator->items + 1;
  *self = pass;
  *other = passOther;
  return 1;
}

// The last gathered target goes to self; the others stay to be visited backwards.
int32_t BeginGathered(WithIterator* iterator, KVObjectBase** self, KVObjectBase** other, Gathered& gathered) {
  LastGathered(gathered.target) = gathered.count;
  if (gathered.count == 0) {
    KV_FREE(gathered.slots);
    return 0;
  }
  gathered.slots[0] = nullptr;
  iterator->items = gathered.slots;
  iterator->cursor = gathered.slots + gathered.count;
  *self = gathered.slots[gathered.count];
  *other = iterator->savedSelf;
  return gathered.count;
}

int32_t BeginNumber(WithIterator* iterator, KVObjectBase** self, KVObjectBase** other, const RValue* target) {
  const int32_t number = RValue_ToInt32(target);
  KVObjectBase* savedSelf = iterator->savedSelf;
  switch (number) {
    case -1:
    case -6:
      return BeginSingle(iterator, self, other, savedSelf, savedSelf);
    case -2:
      return BeginSingle(iterator, self, other, iterator->savedOther, savedSelf);
    case -4:
    case -5:
    case -7:
      return -1;
    case -9: {
      // Only a payload that is an object can become self.
      KVObjectBase* payload = RValue_AsObject(target);
      if (payload == nullptr) return 0;
      return BeginSingle(iterator, self, other, payload, savedSelf);
    }
    default:
      break;
  }
  if (number < 0 && number != -3) return 0;
  if (number >= INSTANCE_ID_BASE) {
    KVObjectBase* instance = g_InstanceHooks.findById(number);
    if (instance == nullptr || !g_InstanceHooks.isAlive(instance)) return 0;
    return BeginSingle(iterator, self, other, instance, savedSelf);
  }
  Gathered gathered(number);
  Instances_WalkAlive(number, [&](KVObjectBase* object, InstanceWalkPart part) {
    // Only the pending lists can repeat an instance of the object's own list.
    if (part == InstanceWalkPart::QueuedChange || part == InstanceWalkPart::QueuedActivation) {
      gathered.AppendOrMove(object);
    } else {
      gathered.Append(object);
    }
    return true;
  });
  return BeginGathered(iterator, self, other, gathered);
}

}  // namespace

int32_t WithIterator_Begin(WithIterator* iterator, KVObjectBase** self, KVObjectBase** other,
                           const RValue* target) {
  iterator->savedSelf = *self;
  iterator->savedOther = *other;
  iterator->items = nullptr;
  iterator->cursor = nullptr;
  switch (RValue_Kind(target)) {
    case KIND_STRUCT:
      return BeginSingle(iterator, self, other, target->obj, iterator->savedSelf);
    case KIND_UNDEFINED:
    case KIND_UNSET:
      return -1;
    case KIND_NUMBER:
    case KIND_STRING:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF:
      return BeginNumber(iterator, self, other, target);
    default:
      Error_Report("invalid with reference");
      // Going on as for a struct only makes sense when the payload is an object.
      if (RValue_AsObject(target) == nullptr) return 0;
      return BeginSingle(iterator, self, other, RValue_AsObject(target), iterator->savedSelf);
  }
}

bool WithIterator_Next(WithIterator* iterator, KVObjectBase** self) {
  if (iterator->items == nullptr) return false;
  KVObjectBase* next = *--iterator->cursor;
  if (next == nullptr) {
    ++iterator->cursor;  // stays on the sentinel's end
    return false;
  }
  *self = next;
  return true;
}

void WithIterator_End(WithIterator* iterator, KVObjectBase** self, KVObjectBase** other) {
  WithIterator_Free(iterator);
  *self = iterator->savedSelf;
  *other = iterator->savedOther;
}

void WithIterator_Free(WithIterator* iterator) {
  if (iterator->items != nullptr) KV_FREE(iterator->items);
  iterator->items = nullptr;
  iterator->cursor = nullptr;
}
