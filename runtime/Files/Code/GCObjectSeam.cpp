// Stand-ins for the collector until it exists: a plain slot table, no generations, no marking,
// a barrier that only reports to a test observer. The defer-list operations are the real ones.
#include "runtime/Files/Code/GCObjectSeam.h"

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

// Hands out table slots to objects, takes them back, and frees objects and deferred values.
// Registration and removal share one slot table whose free indices form a stack; FreeAndPool takes
// an object out of it, then deletes the object or returns it to a pool. The defer list works apart
// from the table: callers append cells, blocks and arrays, and GCDeferList_Merge releases them in
// that order. The marking entry points do nothing here, and the write barrier keeps no record.
bool g_GameRunning = false;

namespace {

struct SlotTable {
  KVObjectBase** objects = nullptr;
  int32_t capacity = 0;
  int32_t liveCount = 0;
  int32_t* freeSlots = nullptr;
  int32_t freeCount = 0;
};
SlotTable g_SlotTable;

WriteBarrierObserver g_BarrierObserver = nullptr;

// Called only with an empty free stack, so the pushes start at its bottom. Capacity goes 64, 96,
// 144; a fresh table hands out slot 0 first.
void GrowSlotTable() {
  int32_t oldCapacity = g_SlotTable.capacity;
  int32_t capacity = oldCapacity > 0 ? oldCapacity * 3 / 2 : 64;
  g_SlotTable.objects = static_cast<KVObjectBase**>(
      KV_REALLOC(g_SlotTable.objects, sizeof(KVObjectBase*) * static_cast<uint64_t>(capacity)));
  // Sized like the table itself, so even with every slot free GC_UnregisterObject can push without
  // a capacity check.
  g_SlotTable.freeSlots = static_cast<int32_t*>(
      KV_REALLOC(g_SlotTable.freeSlots, sizeof(int32_t) * static_cast<uint64_t>(capacity)));
  for (int32_t i = oldCapacity; i < capacity; ++i) g_SlotTable.objects[i] = nullptr;
  // Lowest new index on top.
  for (int32_t i = capacity - 1; i >= oldCapacity; --i) {
    g_SlotTable.freeSlots[g_SlotTable.freeCount++] = i;
  }
  g_SlotTable.capacity = capacity;
}

template <typename T>
void GrowArray(T*& items, int32_t& capacity) {
  // Both arguments are references, so the caller's capacity and pointer change together: 0, 1, 2,
  // 4 and so on.
  capacity = capacity > 0 ? capacity * 2 : 1;
  items = static_cast<T*>(KV_REALLOC(items, sizeof(T) * static_cast<uint64_t>(capacity)));
}

}  // namespace

int32_t GC_RegisterObject(KVObjectBase* object) {
  if (g_SlotTable.freeCount == 0) GrowSlotTable();
  // The most recently freed slot is reused first, so a slot number identifies an object only while
  // it stays registered.
  int32_t slot = g_SlotTable.freeSlots[--g_SlotTable.freeCount];
  g_SlotTable.objects[slot] = object;
  ++g_SlotTable.liveCount;
  object->gcSlot = slot;
  return slot;
}

void GC_UnregisterObject(KVObjectBase* object) {
  int32_t slot = object->gcSlot;
  // The identity test keeps a stale gcSlot from emptying a cell that now belongs to another
  // object. A second call for the same object stops here too, because the first left gcSlot at -1.
  if (slot < 0 || slot >= g_SlotTable.capacity || g_SlotTable.objects[slot] != object) return;
  g_SlotTable.objects[slot] = nullptr;
  g_SlotTable.freeSlots[g_SlotTable.freeCount++] = slot;
  --g_SlotTable.liveCount;
  object->gcSlot = -1;
}

KVObjectBase* GC_ObjectInSlot(int32_t slot) {
  return slot >= 0 && slot < g_SlotTable.capacity ? g_SlotTable.objects[slot] : nullptr;
}

int32_t GC_LiveObjectCount() { return g_SlotTable.liveCount; }

int32_t GC_CurrentGeneration() { return 0; }

void GC_ExtendGenerationSlotRange(int32_t, int32_t) {}

void GC_WriteBarrier(KVObjectBase* container, KVObjectBase* target) {
  if (container == nullptr || target == nullptr) return;
  if (g_BarrierObserver != nullptr) g_BarrierObserver(container, target);
}

void GC_SetWriteBarrierObserver(WriteBarrierObserver observer) { g_BarrierObserver = observer; }

void GC_MarkValue(const RValue*, KVObjectBase*) {}

void GC_ForgetObject(KVObjectBase*) {}

void KVObjectBase::QueueForMark(KVObjectBase*, bool) {}

bool KVObjectBase::Mark(uint32_t*, int32_t) { return false; }

bool KVObjectBase::MarkThisOnly(uint32_t*, int32_t) { return false; }

void KVObjectBase::MarkChildren() {}

// Frees one unreachable object on the main thread. (The collector adds the call of a plain
// struct's "dispose" method before this.)
void KVObjectBase::FreeAndPool(KVObjectBase* object, bool keepSmallMap) {
  // Methods skip the reset and the pool: they leave the table, run PreFree while still intact, and
  // are deleted.
  if (object->objectKind == OBJECT_KIND_METHOD) {
    GC_UnregisterObject(object);
    object->PreFree();
    delete object;
    return;
  }
  if (object->gcSlot >= 0) {
    GC_UnregisterObject(object);
    object->generation = 0;
  }
  object->className = nullptr;
  object->prototype = nullptr;
  object->flags = OBJECT_FLAG_EXTENSIBLE;
  // Read before Free, which may delete the object; after that call only a pooled object may still
  // be touched.
  int32_t kind = object->objectKind;
  bool pooled = kind == OBJECT_KIND_STRUCT || kind == OBJECT_KIND_ACCESSOR ||
                kind == OBJECT_KIND_PROPERTY;
  object->Free(keepSmallMap);  // deletes every class but the pooled kinds
  if (pooled) ObjectPool_Push(object);
}

// --- Defer list ----------------------------------------------------------------------------------

void GC_DeferValueFree(GCDeferList* list, RValue* cell, uint8_t tag) {
  if (list->count == list->capacity) GrowArray(list->entries, list->capacity);
  list->entries[list->count++] = GCDeferEntry{cell, tag};
}

void GC_DeferBlockFree(GCDeferList* list, void* block) {
  if (list->blockCount == list->blockCapacity) GrowArray(list->blocks, list->blockCapacity);
  list->blocks[list->blockCount++] = block;
}

void GC_DeferArrayDelete(GCDeferList* list, RefDynamicArrayOfRValue* array) {
  if (list->arrayCount == list->arrayCapacity) GrowArray(list->arrays, list->arrayCapacity);
  list->arrays[list->arrayCount++] = array;
}

void GCDeferList_Merge(GCDeferList* list) {
  // Each cell is released according to its kind, then unset whatever the kind was, so it no longer
  // refers to the released value. Only tag 1 cells are recycled; tag 0 cells stay where they are,
  // inside storage owned by an array or block.
  for (int32_t i = list->count - 1; i >= 0; --i) {
    RValue* cell = list->entries[i].cell;
    switch (RValue_Kind(cell)) {
      case KIND_ARRAY:
        if (cell->arr != nullptr) cell->arr->DecRef();
        break;
      case KIND_STRING:
        RValue_FreeRef(cell);
        break;
      default:
        if (g_DebugConsole) g_DebugConsole->Output("Invalid rval found in decref list\n");
        break;
    }
    cell->i64 = 0;
    cell->flags = 0;
    cell->kind = KIND_UNSET;
    if (list->entries[i].tag == 1) RValuePool_Free(cell, &list->cells);
  }
  list->count = 0;
  // Blocks and arrays go after the loop because the entries may point at cells inside them;
  // freeing them earlier would make the loop read freed memory.
  for (int32_t i = 0; i < list->blockCount; ++i) KV_FREE(list->blocks[i]);
  list->blockCount = 0;
  for (int32_t i = list->arrayCount - 1; i >= 0; --i) delete list->arrays[i];
  list->arrayCount = 0;
  // The recycled cells gathered on the list's own chain join the global pool in one step.
  RValuePool_SpliceFront(&list->cells);
}

void GCDeferList_Destroy(GCDeferList* list) {
  // The merge has to come first, since it reads the three buffers freed below. The list is then
  // reset to its empty state and can be filled again.
  GCDeferList_Merge(list);
  KV_FREE(list->entries);
  KV_FREE(list->blocks);
  KV_FREE(list->arrays);
  *list = GCDeferList{};
}
