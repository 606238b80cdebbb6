/*
 * Holds the members, slots and lifetime of script objects. Members live in a hash map from id to
 * pooled value cells, and slots in one separate block; lookups try the object's own map, then its
 * prototype chain. Objects come from KVObjectBase_Alloc, which reuses one pooled by kind or makes
 * a new one, and registers it with the collector. At the end of life, weak references are cleared,
 * members are released, and the object is pushed to a pool. The collector thread has its own pool
 * lists and hands strings and arrays to the main thread through a defer list.
 */
#include "runtime/Files/Code/KVObjectBase.h"

#include <atomic>

#include "runtime/Files/Code/ArgumentScratch.h"
#include "runtime/Files/Code/MemberCellHint.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/Code/WeakRef.h"
#include "runtime/Platform/MemoryManager.h"

KVObjectBase* g_GlobalObject = nullptr;

namespace {

// Overwrites the cell without releasing what it held, so it is only for fresh cells: pool cells
// and new slot blocks.
void InitCell(RValue* cell, uint32_t kind) {
  cell->i64 = 0;
  cell->flags = 0;
  cell->kind = kind;
}

// Releases a value and leaves it undefined.
void ReleaseToUndefined(RValue* value) {
  RValue_FreeIfRef(value);
  RValue_InitUndefined(value);
}

// The two kinds whose release is put off when a defer list is given; values of other kinds are
// released at once.
bool IsStringOrArray(const RValue* value) {
  uint32_t kind = RValue_Kind(value);
  return kind == KIND_STRING || kind == KIND_ARRAY;
}

}  // namespace

KVObjectBase::KVObjectBase(int32_t slotCount, uint32_t initialMemberKind)
    : slotCount(slotCount), slotCapacity(slotCount), initialMemberKind(initialMemberKind) {}

KVObjectBase::~KVObjectBase() {
  // A negative gcSlot means the object is not registered with the collector.
  if (gcSlot >= 0) GC_UnregisterObject(this);
  MemberMap::Cell* cells = members.Cells();
  for (int32_t i = 0; i < members.Capacity(); ++i) {
    // A hash of 0 marks an empty map cell, whose value pointer must not be used.
    if (cells[i].hash == 0) continue;
    ReleaseToUndefined(cells[i].value);
    RValuePool_Free(cells[i].value, nullptr);
  }
  members.Free();
  if (slots != nullptr) {
    for (int32_t i = 0; i < slotCount; ++i) RValue_FreeIfRef(&slots[i]);
    KV_FREE(slots);
    slots = nullptr;
  }
  KV_FREE(weakRefs);
  weakRefs = nullptr;
  weakRefCount = 0;
  prototype = nullptr;
}

// The slot comes first because the generation's slot range is extended to cover it.
void KVObjectBase::RegisterWithCollector() {
  gcSlot = GC_RegisterObject(this);
  generation = GC_CurrentGeneration();
  GC_ExtendGenerationSlotRange(generation, gcSlot);
}

void KVObjectBase::CreateMemberMap() {
  if (!members.IsCreated()) members.Init(MemberMap::kDefaultCapacity);
}

// Inserts without looking for the id, so the caller must have created the map and found the id
// absent, as both resolve methods do.
RValue* KVObjectBase::CreateMember(int32_t id) {
  RValue* cell = RValuePool_Alloc();
  InitCell(cell, initialMemberKind);
  members.Insert(id, cell);
  return cell;
}

// Same start value as CreateMember's cell, but it is not put in the map: the caller has to place
// it or give it back to the pool.
RValue* KVObjectBase::NewMemberCell() const {
  RValue* cell = RValuePool_Alloc();
  InitCell(cell, initialMemberKind);
  return cell;
}

// Stamps start at 1, and the counter is 64 bits wide so it does not wrap back to values already
// given out. The call after the one returning 4294967295 gets 0, and so do those that follow.
// Relaxed order is enough, since only uniqueness matters.
uint32_t MemberHint_NewStamp() {
  static std::atomic<uint64_t> s_next{1};
  const uint64_t stamp = s_next.fetch_add(1, std::memory_order_relaxed);
  return stamp <= UINT32_MAX ? static_cast<uint32_t>(stamp) : 0;
}

// Looks in the object's own map alone, so a write makes an own member that hides a prototype's one
// of the same id instead of changing it.
RValue* KVObjectBase::ResolveMemberForWrite(int32_t id) {
  CreateMemberMap();
  if (RValue* cell = FindMapMember(id)) return cell;
  return CreateMember(id);
}

// A read that finds nothing still returns a cell: it is created on this object, not on a
// prototype, with initialMemberKind. A native property yields a scratch value instead of its cell,
// so storing into the result does not reach the property.
RValue* KVObjectBase::ResolveMember(int32_t id) {
  CreateMemberMap();
  RValue* cell = FindMapMember(id);
  for (KVObjectBase* holder = prototype; cell == nullptr && holder != nullptr;
       holder = holder->prototype) {
    cell = holder->FindMapMember(id);
  }
  if (cell == nullptr) cell = CreateMember(id);
  if (Value_IsNativeProperty(cell)) return ReadNativeProperty(cell);
  return cell;
}

// The property's getter runs with the owner (or this object) as self into a scratch value that
// lives until the end of the tick.
RValue* KVObjectBase::ReadNativeProperty(RValue* cell) {
  KVObjectBase* property = cell->obj;
  auto* scratch = static_cast<RValue*>(ArgScratch_Alloc(sizeof(RValue)));
  // Without a getter this unset value is the answer, so the caller still gets a usable cell and
  // not null.
  RValue_InitUnset(scratch);
  scratch->flags = 0;
  CompiledScriptFunction getter = Property_GetGetter(property);
  if (getter == nullptr) return scratch;
  KVObjectBase* self = Property_GetOwner(property);
  if (self == nullptr) self = this;
  RValue index;
  RValue_FromInt64(&index, PROPERTY_WHOLE_VALUE);
  RValue* arguments[1] = {&index};
  getter(self, self, scratch, PROPERTY_WHOLE_VALUE, arguments);
  return scratch;
}

RValue* KVObjectBase::FindMemberByName(const char* name) {
  int32_t id = Variable_FindSlotFor(this, name);
  return id >= 0 ? SlotRef(id) : nullptr;
}

RValue* KVObjectBase::FindOwnMemberByName(const char* name) const {
  int32_t id = Variable_FindSlotFor(const_cast<KVObjectBase*>(this), name);
  return id >= 0 ? FindOwnMember(id) : nullptr;
}

// The name becomes an id once, against this object, and that id is then looked up in each holder.
// Unlike ResolveMember, a miss gives null and creates nothing here, and a native property's getter
// is not run.
RValue* KVObjectBase::FindMemberInChainByName(const char* name) const {
  int32_t id = Variable_FindSlotFor(const_cast<KVObjectBase*>(this), name);
  if (id < 0) return nullptr;
  for (const KVObjectBase* holder = this; holder != nullptr; holder = holder->prototype) {
    if (RValue* cell = holder->FindOwnMember(id)) return cell;
  }
  return nullptr;
}

RValue* KVObjectBase::SlotRefByName(const char* name) {
  return SlotRef(Variable_GetSlotForName(name));
}

// An unset cell counts as no member, so one that a lookup merely created is not reported.
bool KVObjectBase::HasMember(const char* name) const {
  const RValue* cell = FindOwnMemberByName(name);
  return cell != nullptr && RValue_Kind(cell) != KIND_UNSET;
}

// --- Setters by name -----------------------------------------------------------------------------
// Each builds the new value first and releases the old one after, so a value made from the
// member's own text or object stays valid.

namespace {

// Moves the fresh value's bits in without taking another reference, so the cell now owns it and
// the caller must not release it. The flags are replaced, not merged.
void StoreMember(RValue* cell, const RValue* fresh, uint32_t memberFlags) {
  RValue_FreeIfRef(cell);
  cell->i64 = fresh->i64;
  cell->kind = fresh->kind;
  cell->flags = memberFlags;
}

}  // namespace

// Null for an object that is not extensible. The setters then return silently, even when the
// member already exists.
RValue* KVObjectBase::SlotRefForSetter(const char* name) {
  return IsExtensible() ? SlotRefByName(name) : nullptr;
}

void KVObjectBase::SetMemberString(const char* name, const char* text, uint32_t memberFlags) {
  RValue* cell = SlotRefForSetter(name);
  if (cell == nullptr) return;
  RValue fresh;
  RValue_InitString(&fresh, text);
  StoreMember(cell, &fresh, memberFlags);
}

void KVObjectBase::SetMemberValue(const char* name, const RValue* value, uint32_t memberFlags) {
  RValue* cell = SlotRefForSetter(name);
  if (cell == nullptr) return;
  GCContextScope context(this);
  RValue_Assign(cell, value);
  // Set after the assignment, so the given flags stand whatever the assignment left there.
  cell->flags = memberFlags;
}

// Stored as a real; a double holds every 32-bit integer exactly.
void KVObjectBase::SetMemberInt(const char* name, int32_t number, uint32_t memberFlags) {
  SetMemberReal(name, number, memberFlags);
}

void KVObjectBase::SetMemberReal(const char* name, double number, uint32_t memberFlags) {
  RValue* cell = SlotRefForSetter(name);
  if (cell == nullptr) return;
  RValue fresh;
  RValue_FromReal(&fresh, number);
  StoreMember(cell, &fresh, memberFlags);
}

void KVObjectBase::SetMemberObject(const char* name, KVObjectBase* object, uint32_t memberFlags) {
  RValue* cell = SlotRefForSetter(name);
  if (cell == nullptr) return;
  RValue fresh;
  RValue_FromObject(&fresh, object);
  StoreMember(cell, &fresh, memberFlags);
  // The collector has to be told of the new link from this object to the stored one.
  GC_WriteBarrier(this, object);
}

void KVObjectBase::SetMemberPointer(const char* name, void* pointer, uint32_t memberFlags) {
  RValue* cell = SlotRefForSetter(name);
  if (cell == nullptr) return;
  RValue fresh;
  RValue_FromPointer(&fresh, pointer);
  StoreMember(cell, &fresh, memberFlags);
}

void KVObjectBase::SetMemberInt64(const char* name, int64_t number, uint32_t memberFlags) {
  RValue* cell = SlotRefForSetter(name);
  if (cell == nullptr) return;
  RValue fresh;
  RValue_FromInt64(&fresh, number);
  StoreMember(cell, &fresh, memberFlags);
}

void KVObjectBase::SetMemberBool(const char* name, int32_t byte, uint32_t memberFlags) {
  RValue* cell = SlotRefForSetter(name);
  if (cell == nullptr) return;
  RValue fresh;
  RValue_FromBool(&fresh, byte);
  StoreMember(cell, &fresh, memberFlags);
}

// --- Weak references -----------------------------------------------------------------------------

void KVObjectBase::AddWeakRef(CWeakRef* ref) {
  weakRefs = static_cast<CWeakRef**>(
      KV_REALLOC(weakRefs, sizeof(CWeakRef*) * (static_cast<uint64_t>(weakRefCount) + 1)));
  weakRefs[weakRefCount++] = ref;
  GC_WriteBarrier(this, ref);
}

void KVObjectBase::RemoveWeakRef(CWeakRef* ref) {
  for (uint32_t i = 0; i < weakRefCount; ++i) {
    if (weakRefs[i] == ref) {
      // The last entry fills the gap, so the order is not kept: removing A from [A, B, C] leaves
      // [C, B].
      weakRefs[i] = weakRefs[--weakRefCount];
      return;
    }
  }
}

// Must run while the weak refs are still listed, since it nulls each one's target before dropping
// the list. Free calls it first; ThreadFree releases members only and leaves the list alone.
void KVObjectBase::PreFree() {
  for (uint32_t i = 0; i < weakRefCount; ++i) weakRefs[i]->target = nullptr;
  KV_FREE(weakRefs);
  weakRefs = nullptr;
  weakRefCount = 0;
}

// --- Freeing -------------------------------------------------------------------------------------

// FreeMembers' release of the member values and cells of a large map: the cells go back to the
// pool in batches, with one check for room and one count a batch (a few cost less one by one).
void KVObjectBase::FreeMemberCellsInBatches(GCDeferList* deferList) {
  RValueCellList* cellList = deferList != nullptr ? &deferList->cells : nullptr;
  MemberMap::Cell* cells = members.Cells();
  RValue* freed[kFreeBatch];
  int32_t batched = 0;
  for (int32_t i = 0; i < members.Capacity(); ++i) {
    if (cells[i].hash == 0) continue;
    RValue* value = cells[i].value;
    if (deferList != nullptr && IsStringOrArray(value)) {
      // The cell still holds its value, so it cannot join the batch. The last argument is 1 for a
      // pool cell, and 0 in FreeMembers for a slot, which is part of a larger block.
      GC_DeferValueFree(deferList, value, 1);
      continue;
    }
    RValue_FreeIfRef(value);
    freed[batched++] = value;
    if (batched == kFreeBatch) {
      RValuePool_FreeMany(freed, batched, cellList);
      batched = 0;
    }
  }
  // Flushes the rest, which may be 0 cells when the last batch came out full or the remaining
  // values were deferred.
  RValuePool_FreeMany(freed, batched, cellList);
}

// With no defer list everything is released on the spot. With one, strings, arrays and the slot
// block are queued there, and freed cells go to the list's own cell list. The object ends without
// slots or prototype, ready for a pool.
void KVObjectBase::FreeMembers(bool keepSmallMap, GCDeferList* deferList) {
  if (slots != nullptr) {
    for (int32_t i = 0; i < slotCount; ++i) {
      if (deferList != nullptr && IsStringOrArray(&slots[i])) {
        GC_DeferValueFree(deferList, &slots[i], 0);
      } else {
        ReleaseToUndefined(&slots[i]);
      }
    }
    // Deferred values still live in the block: the main thread frees it after releasing them.
    if (deferList != nullptr) {
      GC_DeferBlockFree(deferList, slots);
    } else {
      KV_FREE(slots);
    }
    slots = nullptr;
    slotCount = 0;
    slotCapacity = 0;
  }
  RValueCellList* cellList = deferList != nullptr ? &deferList->cells : nullptr;
  if (members.Count() > kFreeBatch) {
    FreeMemberCellsInBatches(deferList);
  } else {
    MemberMap::Cell* cells = members.Cells();
    for (int32_t i = 0; i < members.Capacity(); ++i) {
      if (cells[i].hash == 0) continue;
      RValue* value = cells[i].value;
      if (deferList != nullptr && IsStringOrArray(value)) {
        GC_DeferValueFree(deferList, value, 1);
      } else {
        RValue_FreeIfRef(value);
        RValuePool_Free(value, cellList);
      }
    }
  }
  // A map of up to 8 cells is emptied but kept, which saves a recycled object from building it
  // again; one of 9 or more is freed.
  if (keepSmallMap && members.Capacity() < 9) {
    members.Clear();
  } else {
    members.Free();
  }
  // Stamps start at 1, so 0 matches no nonzero stamp handed out earlier for this object's members.
  memberStamp = 0;
  prototype = nullptr;
}

void KVObjectBase::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
}

void KVObjectBase::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
}

// Answers the object's own dispose member only, not a prototype's, and only when it holds a
// struct. Null while no game is running.
RValue* KVObjectBase::FindDispose() {
  // The name's id, looked up again once the name tables were made afresh (a new data file).
  static int32_t s_disposeId = -1;
  static uint32_t s_disposeGeneration = 0;
  if (!g_GameRunning) return nullptr;
  // A failed lookup is not remembered: while the id is negative, each call searches again, so a
  // name registered later is found.
  if (s_disposeId < 0 || s_disposeGeneration != Variable_NameTablesGeneration()) {
    s_disposeId = Variable_FindSlotFor(this, "@@Dispose@@");
    s_disposeGeneration = Variable_NameTablesGeneration();
  }
  if (s_disposeId < 0) return nullptr;
  RValue* cell = FindOwnMember(s_disposeId);
  return cell != nullptr && RValue_Kind(cell) == KIND_STRUCT ? cell : nullptr;
}

// --- Allocation and pools ------------------------------------------------------------------------

namespace {

// One stack per object kind, linked through freeNext. While pooled, context serves as the back
// link to the neighbour nearer the head, and is null at the head.
struct ObjectPools {
  KVObjectBase* heads[OBJECT_KIND_COUNT] = {};
  int32_t counts[OBJECT_KIND_COUNT] = {};
  // Pooled on the collector thread, merged by the main thread.
  KVObjectBase* threadHeads[OBJECT_KIND_COUNT] = {};
  KVObjectBase* threadTails[OBJECT_KIND_COUNT] = {};
  int32_t threadCounts[OBJECT_KIND_COUNT] = {};
};
ObjectPools g_ObjectPools;

bool HasPool(int32_t kind) { return kind >= 0 && kind < OBJECT_KIND_COUNT; }

KVObjectBase* ObjectPool_Pop(int32_t kind) {
  if (!HasPool(kind)) return nullptr;
  KVObjectBase* object = g_ObjectPools.heads[kind];
  if (object == nullptr) return nullptr;
  g_ObjectPools.heads[kind] = object->freeNext;
  // The next object becomes the head, so its back link is cleared. The popped object keeps its old
  // freeNext until KVObjectBase_Alloc resets it.
  if (object->freeNext != nullptr) object->freeNext->context = nullptr;
  --g_ObjectPools.counts[kind];
  // A pooled object keeps its small member map: its cells load while the object is set up.
  if (const MemberMap::Cell* cells = object->members.Cells()) __builtin_prefetch(cells, 1);
  return object;
}

}  // namespace

// The members must have been released before: KVObjectBase_Alloc allocates slots only where the
// pointer is null, so a leftover block would be reused as it is. An object of a kind without a
// pool is deleted, so the pointer must not be used afterwards.
void ObjectPool_Push(KVObjectBase* object) {
  int32_t kind = object->objectKind;
  if (!HasPool(kind)) {
    delete object;
    return;
  }
  KVObjectBase* head = g_ObjectPools.heads[kind];
  object->freeNext = head;
  object->context = nullptr;
  if (head != nullptr) head->context = object;
  g_ObjectPools.heads[kind] = object;
  ++g_ObjectPools.counts[kind];
}

// Works on the thread lists alone and takes no lock, so it must not overlap with
// ObjectPool_MergeThread. The first object pushed becomes the tail and stays so until the merge.
void ObjectPool_PushThread(KVObjectBase* object) {
  int32_t kind = object->objectKind;
  if (!HasPool(kind)) {
    delete object;
    return;
  }
  KVObjectBase* head = g_ObjectPools.threadHeads[kind];
  object->freeNext = head;
  object->context = nullptr;
  if (head != nullptr) {
    head->context = object;
  } else {
    g_ObjectPools.threadTails[kind] = object;
  }
  g_ObjectPools.threadHeads[kind] = object;
  ++g_ObjectPools.threadCounts[kind];
}

// Splices each thread list in front of the main one without walking it, thanks to the tail. Thread
// list D, C and main list A, B become D, C, A, B, and the count goes from 2 to 4.
void ObjectPool_MergeThread() {
  for (int32_t kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
    KVObjectBase* head = g_ObjectPools.threadHeads[kind];
    if (head == nullptr) continue;
    KVObjectBase* tail = g_ObjectPools.threadTails[kind];
    tail->freeNext = g_ObjectPools.heads[kind];
    if (tail->freeNext != nullptr) tail->freeNext->context = tail;
    g_ObjectPools.heads[kind] = head;
    g_ObjectPools.counts[kind] += g_ObjectPools.threadCounts[kind];
    g_ObjectPools.threadHeads[kind] = nullptr;
    g_ObjectPools.threadTails[kind] = nullptr;
    g_ObjectPools.threadCounts[kind] = 0;
  }
}

// Objects pooled on the collector thread are not counted until they are merged.
int32_t ObjectPool_Count(int32_t objectKind) {
  return HasPool(objectKind) ? g_ObjectPools.counts[objectKind] : 0;
}

void GC_FreeObjectPools() {
  // Merged first, so that objects still on the thread lists are deleted too.
  ObjectPool_MergeThread();
  for (int32_t kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
    while (KVObjectBase* object = ObjectPool_Pop(kind)) delete object;
  }
}

KVObjectBase* KVObjectBase_Alloc(int32_t slotCount, uint32_t initialMemberKind, int32_t objectKind,
                                 bool wantSlots) {
  // A negative count is taken as 0, before it reaches the slot size computation.
  if (slotCount < 0) slotCount = 0;
  KVObjectBase* object = ObjectPool_Pop(objectKind);
  if (object != nullptr) {
    // A recycled object starts as a new one would: no links, hooks or name left from its
    // previous life.
    if (object->slotCapacity < slotCount) object->slotCapacity = slotCount;
    object->slotCount = slotCount;
    object->initialMemberKind = initialMemberKind;
    object->objectKind = objectKind;
    object->freeNext = nullptr;
    object->context = nullptr;
    object->prototype = nullptr;
    object->className = nullptr;
    object->getOwnProperty = nullptr;
    object->deleteProperty = nullptr;
    object->defineOwnProperty = nullptr;
  } else {
    object = new KVObjectBase(slotCount, initialMemberKind);
    object->objectKind = objectKind;
  }
  // Without wantSlots the object keeps its slotCount but has no block, so slots can be null while
  // slotCount is above 0.
  if (wantSlots && object->slots == nullptr && slotCount > 0) {
    object->slots = static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * static_cast<uint64_t>(slotCount)));
    object->slotCapacity = slotCount;
    for (int32_t i = 0; i < slotCount; ++i) InitCell(&object->slots[i], initialMemberKind);
  }
  // Registered only after the links and slots are set, so the collector is not handed leftovers of
  // a previous life.
  object->RegisterWithCollector();
  // Assigned whole, which also drops any flags a recycled object still carried.
  object->flags = OBJECT_FLAG_EXTENSIBLE;
  return object;
}

// No slots, only map members, which start unset, so HasMember denies them until a value is stored.
KVObjectBase* Struct_Create() { return KVObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false); }
