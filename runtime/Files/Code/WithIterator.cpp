#include "runtime/Files/Code/WithIterator.h"

#include <cstring>
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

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

// The targets of an object or the room, gathered (slot 0 the sentinel) into one array reused from
// statement to statement (the game's code runs on one thread, as the VM's with assumes); the
// statement keeps one copy of it. The last gathered target goes to self; the others stay to be
// visited backwards.
int32_t BeginGathered(WithIterator* iterator, KVObjectBase** self, KVObjectBase** other, int32_t target) {
  // Never destroyed: a with may run from an exit handler (a game shut down at exit) after the
  // program's own objects are gone.
  static auto* const gathering = new std::vector<KVObjectBase*>();
  const int32_t count = g_InstanceHooks.gather(target, gathering);
  if (count == 0) return 0;
  const size_t bytes = sizeof(KVObjectBase*) * static_cast<size_t>(count + 1);
  iterator->items = static_cast<KVObjectBase**>(KV_ALLOC(bytes));
  std::memcpy(iterator->items, gathering->data(), bytes);
  iterator->items[0] = nullptr;
  iterator->cursor = iterator->items + count;
  *self = iterator->items[count];
  *other = iterator->savedSelf;
  return count;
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
  return BeginGathered(iterator, self, other, number);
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
