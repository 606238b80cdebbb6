// The targets are gathered into blocks that go back to a pool when their statement ends, so a
// with over a floor's thousands of tiles each frame gathers into the block the last one left
// instead of growing one from nothing; nested statements each hold their own.
#include "runtime/Files/Code/WithIterator.h"

#include <cstddef>
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Code/RValue.h"

namespace {

using Block = std::vector<KVObjectBase*>;

// The blocks no statement holds (compiled code runs on the main thread, as the script statement's
// gathering does). Never destroyed: a statement may still end while the process exits.
std::vector<Block*>& Spare() {
  static auto* spare = new std::vector<Block*>();
  return *spare;
}

Block* TakeBlock() {
  std::vector<Block*>& spare = Spare();
  if (spare.empty()) return new Block();
  Block* block = spare.back();
  spare.pop_back();
  return block;
}

void GiveBack(Block* block) { Spare().push_back(block); }

// One pass over `self`: the items are the iterator's own sentinel, no block.
int32_t BeginSingle(WithIterator* iterator, KVObjectBase** self, KVObjectBase** other, KVObjectBase* pass,
                    KVObjectBase* passOther) {
  iterator->sentinel = nullptr;
  iterator->items = &iterator->sentinel;
  iterator->cursor = iterator->items + 1;
  *self = pass;
  *other = passOther;
  return 1;
}

// A target listed already moves to the end instead of appearing twice.
void AppendOrMove(Block* block, KVObjectBase* object) {
  for (size_t i = 1; i < block->size(); ++i) {
    if ((*block)[i] != object) continue;
    block->erase(block->begin() + std::ptrdiff_t(i));
    break;
  }
  block->push_back(object);
}

// The alive instances of the room (-3) or of an object and its descendants, in the walk's order
// (only the pending lists can repeat an instance of the object's own list: it moves to the end);
// the last one goes to self, the others stay to be visited backwards.
int32_t BeginGathered(WithIterator* iterator, KVObjectBase** self, KVObjectBase** other, int32_t target) {
  Block* block = TakeBlock();
  block->assign(1, nullptr);
  Instances_WalkAlive(target, [&](KVObjectBase* object, InstanceWalkPart part) {
    if (part == InstanceWalkPart::QueuedChange || part == InstanceWalkPart::QueuedActivation) {
      AppendOrMove(block, object);
    } else {
      block->push_back(object);
    }
    return true;
  });
  const auto count = int32_t(block->size()) - 1;
  if (count == 0) {
    GiveBack(block);
    return 0;
  }
  iterator->block = block;
  iterator->items = block->data();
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
  iterator->block = nullptr;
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
  if (iterator->block != nullptr) GiveBack(static_cast<Block*>(iterator->block));
  iterator->block = nullptr;
  iterator->items = nullptr;
  iterator->cursor = nullptr;
}
