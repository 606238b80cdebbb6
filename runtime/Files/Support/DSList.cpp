/*
 * Keeps script values in one array and edits it by moving whole values as bytes, so references and
 * nested marks travel with their items. Additions make room first, then copy-construct into a slot
 * whose bytes own nothing, and raise the count last; replacing assigns over a live slot instead.
 * Each single-value store settles the proxy before it opens the store context that uses it. Nested
 * structures are claimed under the list's serial, and clearing passes that same serial when it
 * destroys them.
 */
#include "runtime/Files/Support/DSList.h"

#include <cstring>

#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Base/RandomScript.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Support/DSProxy.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/Support/DSValues.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kListStep = 16;

struct SortContext {
  const RValue* items;
  int32_t direction;
};

// a and b are positions in items, not values. Descending order flips the sign: 5 against 3
// compares above 0, times -1 falls below 0, so 5 goes first. Equal items are never before each
// other.
bool SortsBefore(void* context, int32_t a, int32_t b) {
  auto* sort = static_cast<SortContext*>(context);
  return RValue_Compare(&sort->items[a], &sort->items[b], g_DsPrecision, false) *
             sort->direction <
         0;
}

}  // namespace

CDS_List::CDS_List() { nest.serial = DS_NextSerial(); }

CDS_List::~CDS_List() {
  Clear();
  KV_FREE(items);
  items = nullptr;
  DS_DetachProxy(&proxy);
}

// Takes 64 bits so that a count near the 32-bit limit plus its growth arrives without wrapping.
// Callers give up when this returns false.
bool CDS_List::GrowTo(int64_t newCapacity) {
  return DS_ResizeValues(&items, &capacity, newCapacity);
}

// Copies the value into a slot that holds no reference.
RValue* CDS_List::StoreAt(int32_t index, const RValue* value) {
  DS_ProxyFor(&proxy, DS_KIND_LIST, this, value);
  DSStoreContext context(proxy);
  return RValue_CopyConstruct(&items[index], value);
}

void CDS_List::Add(const RValue* value) {
  if (count >= capacity) {
    // A full list of 100 grows by 16, as 100 / 8 is only 12; a full list of 400 grows by 50.
    int32_t growth = capacity / 8 > kListStep ? capacity / 8 : kListStep;
    if (!GrowTo(static_cast<int64_t>(count) + growth)) return;
  }
  StoreAt(count, value);
  ++count;
}

void CDS_List::Insert(int32_t index, const RValue* value) {
  if (index < 0 || index > count) return;
  if (count >= capacity && !GrowTo(static_cast<int64_t>(count) + kListStep)) return;
  std::memmove(&items[index + 1], &items[index],
               sizeof(RValue) * static_cast<size_t>(count - index));
  // After the move, this slot still holds a byte copy of the item now at index + 1. StoreAt
  // constructs over it; an assignment would release a reference that the moved item still holds.
  StoreAt(index, value);
  ++count;
}

void CDS_List::Delete(int32_t index) {
  if (index < 0 || index >= count) return;
  RValue_FreeIfRef(&items[index]);
  std::memmove(&items[index], &items[index + 1],
               sizeof(RValue) * static_cast<size_t>(count - index - 1));
  --count;
  // The old last slot still has the bytes of the item that moved down, so it is reset to keep one
  // reference from sitting in two slots.
  items[count].flags = 0;
  RValue_FromReal(&items[count], 0.0);
}

void CDS_List::Replace(int32_t index, const RValue* value) {
  if (index < 0 || index >= count) return;
  DS_ProxyFor(&proxy, DS_KIND_LIST, this, value);
  DSStoreContext context(proxy);
  RValue_Assign(&items[index], value);
}

void CDS_List::Set(int32_t index, const RValue* value, RValue* previous) {
  if (index < 0) {
    Error_Report("DS_LIST index is negative (%d)\n", index);
    return;
  }
  if (index >= count) {
    int64_t newCount = static_cast<int64_t>(index) + 1;
    if (newCount >= capacity && !GrowTo(newCount + kListStep)) return;
    // The count rises before the store because Replace refuses an index at or past it. Setting
    // index 20 in a list of 3 with capacity 16 grows the storage to 37 and makes the count 21;
    // slots 3 to 19 join the list as they stand.
    count = static_cast<int32_t>(newCount);
  }
  // Must come before Replace, which overwrites the old value.
  if (previous) DS_CopyOutWithoutMarks(previous, &items[index]);
  Replace(index, value);
}

int32_t CDS_List::FindIndex(const RValue* value) const {
  for (int32_t i = 0; i < count; ++i) {
    if (RValue_Compare(&items[i], value, g_DsPrecision, false) == 0) return i;
  }
  return -1;
}

// The pointer leads into the array itself, so growing, inserting or deleting can leave it stale or
// on another item.
RValue* CDS_List::GetItem(int32_t index) const {
  return index >= 0 && index < count ? &items[index] : nullptr;
}

// Busy while the walk runs: a mark leading back to this list is skipped.
void CDS_List::Clear() {
  DsMutexLock lock;
  bool wasBusy = nest.busy;
  nest.busy = true;
  for (int32_t i = 0; i < count; ++i) {
    // The mark lives in the high bits of kind, so it has to be read here before the next line
    // strips it.
    if (DS_NestMarkOf(&items[i])) DS_DestroyNested(&items[i], nest.serial);
    items[i].kind &= 0xFFFFu;
  }
  DS_ReleaseValues(items, 0, count, true);
  count = 0;
  nest.busy = wasBusy;
  DS_DetachProxy(&proxy);
}

void CDS_List::Assign(const CDS_List* source) {
  if (source == this) return;
  if (!source) {
    Clear();
    return;
  }
  if (!proxy && source->proxy) DS_MakeProxy(&proxy, DS_KIND_LIST, this);
  // Copies the source's whole capacity, not just its count, and the new count is taken only once
  // the copy has succeeded.
  if (!DS_CopyValues(&items, &capacity, source->items, source->capacity, proxy)) {
    count = 0;
    return;
  }
  count = source->count;
}

void CDS_List::Shuffle() {
  if (RandomScript_Shuffle(items, count, sizeof(RValue))) return;
  // Used when RandomScript_Shuffle declines: 10 items get 80 swaps of random pairs. An empty list
  // never enters the loop, so no number is drawn from an empty range.
  for (int64_t n = 0; n < 8 * static_cast<int64_t>(count); ++n) {
    uint32_t a = Random_Int(count);
    uint32_t b = Random_Int(count);
    RValue swap = items[a];
    items[a] = items[b];
    items[b] = swap;
  }
}

// The items move only once the order is settled, so a comparison that raises changes nothing.
void CDS_List::Sort(bool ascending) {
  if (count < 2) return;
  DSScratch order(sizeof(int32_t) * static_cast<uint64_t>(count));
  DSScratch moved(sizeof(RValue) * static_cast<uint64_t>(count));
  int32_t* indices = order.As<int32_t>();
  if (!indices || !moved.As<RValue>()) return;
  for (int32_t i = 0; i < count; ++i) indices[i] = i;
  SortContext context{items, ascending ? 1 : -1};
  if (!DS_SortIndices(indices, count, SortsBefore, &context)) return;
  std::memcpy(moved.As<RValue>(), items, sizeof(RValue) * static_cast<size_t>(count));
  // indices names the old position of each new item: 30, 10, 20 sorts to indices 1, 2, 0. Reading
  // from the copy matters, as items is being overwritten.
  for (int32_t i = 0; i < count; ++i) items[i] = moved.As<RValue>()[indices[i]];
}

// The old count is the index the id lands on; if growing failed, the count stays put and nothing
// is marked.
void CDS_List::AddNested(const RValue* id, uint32_t mark) {
  int32_t before = count;
  Add(id);
  if (count > before) MarkItem(before, mark);
}

bool CDS_List::MarkItem(int32_t index, uint32_t mark) {
  if (index < 0 || index >= count) return false;
  items[index].kind |= mark;
  DS_ClaimNested(&items[index], nest.serial);
  return true;
}

int32_t DS_GetCount(const CDS_List* list) { return list->count; }
