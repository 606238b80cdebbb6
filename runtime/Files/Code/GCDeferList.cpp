// The defer list: what ThreadFree may not release itself. Strings and arrays are shared with
// live objects and counted on the main thread, so the cells that hold them wait here until the
// main thread merges the list; the fixed-slot blocks and arrays those cells live in wait until
// after that merge.
#include "runtime/Files/Code/GCObjectSeam.h"

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

template <typename T>
void GrowDoubling(T*& items, int32_t& capacity) {
  capacity = capacity > 0 ? capacity * 2 : 1;
  items = static_cast<T*>(KV_REALLOC(items, sizeof(T) * static_cast<uint64_t>(capacity)));
}

void Report(const char* text) {
  if (g_DebugConsole != nullptr) g_DebugConsole->Output("%s", text);
}

}  // namespace

void GC_DeferValueFree(GCDeferList* list, RValue* cell, uint8_t tag) {
  if (list->count == list->capacity) GrowDoubling(list->entries, list->capacity);
  list->entries[list->count++] = GCDeferEntry{cell, tag};
}

void GC_DeferBlockFree(GCDeferList* list, void* block) {
  if (list->blockCount == list->blockCapacity) GrowDoubling(list->blocks, list->blockCapacity);
  list->blocks[list->blockCount++] = block;
}

void GC_DeferArrayDelete(GCDeferList* list, RefDynamicArrayOfRValue* array) {
  if (list->arrayCount == list->arrayCapacity) GrowDoubling(list->arrays, list->arrayCapacity);
  list->arrays[list->arrayCount++] = array;
}

void GCDeferList_Merge(GCDeferList* list) {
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
        Report("Invalid rval found in decref list\n");
        break;
    }
    cell->i64 = 0;
    cell->flags = 0;
    cell->kind = KIND_UNSET;
    if (list->entries[i].tag == 1) RValuePool_Free(cell, &list->cells);
  }
  list->count = 0;
  RValuePool_SpliceFront(&list->cells);
}

void GCDeferList_FreeEmptied(GCDeferList* list) {
  for (int32_t i = list->arrayCount - 1; i >= 0; --i) {
    if (list->arrays[i] == nullptr) {
      Report("NULL array found in free list\n");
      continue;
    }
    delete list->arrays[i];
  }
  list->arrayCount = 0;
  for (int32_t i = 0; i < list->blockCount; ++i) KV_FREE(list->blocks[i]);
  list->blockCount = 0;
}

void GCDeferList_Destroy(GCDeferList* list) {
  GCDeferList_Merge(list);
  GCDeferList_FreeEmptied(list);
  KV_FREE(list->entries);
  KV_FREE(list->blocks);
  KV_FREE(list->arrays);
  *list = GCDeferList{};
}
