/*
 * Three containers are built here on growable RValue arrays, and they share the same steps for
 * taking and giving up values. An insert makes room first, then sees to the proxy, then constructs
 * the value in the free slot under that proxy, and raises the count last. A removal copies the
 * value's bits to the caller and resets the slot to number 0, so a reference has one owner at a
 * time. The priority queue runs the same scheme over two parallel arrays and finds its entries by
 * linear scans that compare with g_DsPrecision.
 */
#include "runtime/Files/Support/DSStackQueue.h"

#include <cstring>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Support/DSProxy.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/Support/DSValues.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kStep = 16;
constexpr int32_t kCompactAfter = 16;

// Overwrites without releasing: callers use it once the slot's bits live elsewhere, so no
// reference is lost.
void MakeNumberZero(RValue* slot) {
  slot->flags = 0;
  RValue_FromReal(slot, 0.0);
}

// out takes over the slot's value; the slot is left as number 0.
void MoveOut(RValue* out, RValue* slot) {
  RValue_FreeIfRef(out);
  *out = *slot;
  // Without this reset the slot and out would both own one reference, and a later release of the
  // slot would drop it twice.
  MakeNumberZero(slot);
}

bool ValuesEqual(const RValue* a, const RValue* b) {
  return RValue_Compare(a, b, g_DsPrecision, false) == 0;
}

// The context spans the copy, so the store runs with the container's proxy in force. The slot's
// old content is not released, which is sound because slots past the live part hold no reference.
void Store(RValue* slot, const RValue* value, DS_GCProxy* proxy) {
  DSStoreContext context(proxy);
  RValue_CopyConstruct(slot, value);
}

}  // namespace

// --- Stack ---------------------------------------------------------------------------------------

CDS_Stack::~CDS_Stack() { Clear(); }

void CDS_Stack::Push(const RValue* value) {
  // When growth fails the value is dropped silently and the stack stays as it was.
  if (count >= capacity &&
      !DS_ResizeValues(&items, &capacity, static_cast<int64_t>(count) + kStep)) {
    return;
  }
  DS_ProxyFor(&proxy, DS_KIND_STACK, this, value);
  Store(&items[count], value, proxy);
  ++count;
}

bool CDS_Stack::Pop(RValue* out) {
  if (count == 0) return false;
  // Lowered first so that it indexes the top: with 3 items, count becomes 2 and slot 2 is moved
  // out.
  --count;
  MoveOut(out, &items[count]);
  return true;
}

// The pointer leads into items, so it must not be kept across a Push, which may replace the array,
// or a Clear.
RValue* CDS_Stack::Top() const { return count > 0 ? &items[count - 1] : nullptr; }

void CDS_Stack::Clear() {
  // Must run while items and count are still set, since they give the range to release.
  DS_ReleaseValues(items, 0, count, false);
  KV_FREE(items);
  items = nullptr;
  count = 0;
  capacity = 0;
  DS_DetachProxy(&proxy);
}

void CDS_Stack::Assign(const CDS_Stack* source) {
  if (source == this) return;
  if (!source) {
    Clear();
    return;
  }
  // Made ahead of the copy because the copy is handed the proxy; a proxy this stack already has is
  // kept.
  if (!proxy && source->proxy) DS_MakeProxy(&proxy, DS_KIND_STACK, this);
  count = DS_CopyValues(&items, &capacity, source->items, source->capacity, proxy)
              ? source->count
              : 0;
}

int32_t DS_GetCount(const CDS_Stack* stack) { return stack->count; }

// --- Queue ---------------------------------------------------------------------------------------

CDS_Queue::~CDS_Queue() {
  // Clear keeps the queue's block for reuse, so the destructor has to free it separately.
  Clear();
  KV_FREE(items);
  items = nullptr;
}

void CDS_Queue::Enqueue(const RValue* value) {
  // Fullness is judged by end, not by the number of live items: with head 10, end 16 and capacity
  // 16 the storage grows although 6 items are live.
  if (end >= capacity &&
      !DS_ResizeValues(&items, &capacity, static_cast<int64_t>(end) + kStep)) {
    return;
  }
  DS_ProxyFor(&proxy, DS_KIND_QUEUE, this, value);
  Store(&items[end], value, proxy);
  ++end;
}

// Compaction keeps a queue used as a conveyor from creeping through ever more storage.
bool CDS_Queue::Dequeue(RValue* out) {
  if (head == end) return false;
  MoveOut(out, &items[head]);
  ++head;
  // Both tests must hold. With end 20 and head 17, the 3 live items move to slots 0 to 2; with end
  // 40 and head 17 nothing moves until head reaches 21. Pointers from Head or Tail do not survive
  // a move.
  if (head > kCompactAfter && head > end / 2) {
    int32_t live = end - head;
    std::memmove(items, items + head, sizeof(RValue) * static_cast<size_t>(live));
    // The memmove leaves bit copies behind in the old positions; resetting them keeps each moved
    // value with a single owner.
    for (int32_t i = live; i < end; ++i) MakeNumberZero(&items[i]);
    end = live;
    head = 0;
  }
  return true;
}

RValue* CDS_Queue::Head() const { return head < end ? &items[head] : nullptr; }
RValue* CDS_Queue::Tail() const { return head < end ? &items[end - 1] : nullptr; }

void CDS_Queue::Clear() {
  DS_ReleaseValues(items, 0, capacity, true);
  end = 0;
  head = 0;
  capacity = 0;
  DS_DetachProxy(&proxy);
}

void CDS_Queue::Assign(const CDS_Queue* source) {
  if (source == this) return;
  if (!source) {
    Clear();
    return;
  }
  if (!proxy && source->proxy) DS_MakeProxy(&proxy, DS_KIND_QUEUE, this);
  // The copy covers source->capacity slots in place, so head and end can be taken over unchanged:
  // items at 5 to 8 stay at 5 to 8.
  if (DS_CopyValues(&items, &capacity, source->items, source->capacity, proxy)) {
    end = source->end;
    head = source->head;
  } else {
    end = 0;
    head = 0;
  }
}

// --- Priority queue ------------------------------------------------------------------------------

CDS_Priority::~CDS_Priority() { Clear(); }

void CDS_Priority::Add(const RValue* value, const RValue* priority) {
  // The arrays grow one after the other, so their capacities can differ if the second resize
  // fails. The entry is then not added, and the next Add finds one capacity short and tries again.
  if (count >= valueCapacity || count >= priorityCapacity) {
    int64_t grown = static_cast<int64_t>(count) + kStep;
    if (!DS_ResizeValues(&values, &valueCapacity, grown) ||
        !DS_ResizeValues(&priorities, &priorityCapacity, grown)) {
      return;
    }
  }
  DS_ProxyFor(&proxy, DS_KIND_PRIORITY, this, value);
  DS_ProxyFor(&proxy, DS_KIND_PRIORITY, this, priority);
  Store(&values[count], value, proxy);
  Store(&priorities[count], priority, proxy);
  ++count;
}

// Equality follows g_DsPrecision, and the first match in storage order is the one that callers
// change, delete or read.
int32_t CDS_Priority::IndexOfValue(const RValue* value) const {
  for (int32_t i = 0; i < count; ++i) {
    if (ValuesEqual(&values[i], value)) return i;
  }
  return -1;
}

void CDS_Priority::ChangePriority(const RValue* value, const RValue* priority) {
  int32_t index = IndexOfValue(value);
  if (index < 0) return;
  DS_ProxyFor(&proxy, DS_KIND_PRIORITY, this, priority);
  DSStoreContext context(proxy);
  // This slot already holds a priority, so it is assigned over, where Store would construct into
  // an empty slot.
  RValue_Assign(&priorities[index], priority);
}

// The last entry takes the removed one's place.
void CDS_Priority::RemoveEntry(int32_t index, RValue* movedValue) {
  if (movedValue) {
    MoveOut(movedValue, &values[index]);
  } else {
    DS_ReleaseValues(values, index, index + 1, false);
  }
  DS_ReleaseValues(priorities, index, index + 1, false);
  --count;
  // count now indexes the last entry. Removing index 1 of 5 moves entry 4 into slot 1 and resets
  // slot 4; removing the last entry moves nothing. The move changes storage order, and with it
  // which of several equal priorities is found first.
  if (index != count) {
    values[index] = values[count];
    priorities[index] = priorities[count];
    MakeNumberZero(&values[count]);
    MakeNumberZero(&priorities[count]);
  }
}

void CDS_Priority::DeleteValue(const RValue* value) {
  int32_t index = IndexOfValue(value);
  if (index >= 0) RemoveEntry(index, nullptr);
}

int32_t CDS_Priority::Extreme(int32_t sign) const {
  if (count == 0) return -1;
  int32_t chosen = 0;
  for (int32_t i = 1; i < count; ++i) {
    // The sign flips the comparison for the minimum, and the strict test keeps the earlier entry
    // on a tie: priorities 3, 7, 7 give index 1 for sign 1 and index 0 for sign -1.
    if (RValue_Compare(&priorities[i], &priorities[chosen], g_DsPrecision, false) * sign > 0) {
      chosen = i;
    }
  }
  return chosen;
}

RValue* CDS_Priority::FindMax() const {
  int32_t index = Extreme(1);
  return index >= 0 ? &values[index] : nullptr;
}

RValue* CDS_Priority::FindMin() const {
  int32_t index = Extreme(-1);
  return index >= 0 ? &values[index] : nullptr;
}

void CDS_Priority::DeleteMax(RValue* out) {
  int32_t index = Extreme(1);
  if (index >= 0) {
    RemoveEntry(index, out);
  } else {
    RValue_AssignReal(out, 0.0);
  }
}

void CDS_Priority::DeleteMin(RValue* out) {
  int32_t index = Extreme(-1);
  if (index >= 0) {
    RemoveEntry(index, out);
  } else {
    RValue_AssignReal(out, 0.0);
  }
}

RValue* CDS_Priority::FindPriority(const RValue* value) const {
  int32_t index = IndexOfValue(value);
  return index >= 0 ? &priorities[index] : nullptr;
}

void CDS_Priority::Clear() {
  DS_ReleaseValues(values, 0, count, false);
  DS_ReleaseValues(priorities, 0, count, false);
  KV_FREE(values);
  KV_FREE(priorities);
  values = nullptr;
  priorities = nullptr;
  count = 0;
  valueCapacity = 0;
  priorityCapacity = 0;
  DS_DetachProxy(&proxy);
}

void CDS_Priority::Assign(const CDS_Priority* source) {
  if (source == this) return;
  if (!source) {
    Clear();
    return;
  }
  if (!proxy && source->proxy) DS_MakeProxy(&proxy, DS_KIND_PRIORITY, this);
  bool copied = DS_CopyValues(&values, &valueCapacity, source->values, source->valueCapacity,
                              proxy) &&
                DS_CopyValues(&priorities, &priorityCapacity, source->priorities,
                              source->priorityCapacity, proxy);
  count = copied ? source->count : 0;
  // The values may have been copied before the priorities failed. With count at 0 a later Clear
  // would not reach them, so they are released here.
  if (!copied) DS_ReleaseValues(values, 0, valueCapacity, false);
}

int32_t DS_GetCount(const CDS_Priority* priority) { return priority->count; }
