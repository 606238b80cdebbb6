/*
 * Grows the context stack by doubling from 1; the array may move, so pointers into it must not be
 * kept.
 */
#include "runtime/Files/Code/GCContextStack.h"

#include "runtime/Platform/MemoryManager.h"

GCContextStack g_GCContextStack;

void GCContextStack_Grow() {
  int32_t capacity = g_GCContextStack.capacity > 0 ? g_GCContextStack.capacity * 2 : 1;
  g_GCContextStack.items = static_cast<KVObjectBase**>(
      KV_REALLOC(g_GCContextStack.items, sizeof(KVObjectBase*) * static_cast<uint64_t>(capacity)));
  g_GCContextStack.capacity = capacity;
}
