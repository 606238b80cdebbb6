// The end of a collection: the dispose pass, the sweep of the unreachable objects, promotion and
// compaction, and the main-thread free of one object.
//
// The sweep frees in two steps, threaded or not: first every unreachable object is detached on
// the main thread (removed from the remembered sets, PreFree, unregistered), then the batch is
// freed with ThreadFree, on the "GC Thread" or here. Objects of one batch may refer to each other
// in any slot order, so nothing of the batch is deleted while another of its objects may still
// release a value into it: the strings and arrays the batch held are released after the whole
// batch (the defer-list merge), and the arrays themselves are deleted after that.
#include "runtime/Files/Code/GCState.h"

#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/Console.h"

bool g_GameRunning = false;

namespace {

constexpr uint32_t ALL_MARKED = 0xFFFFFFFFu;

bool IsMarked(int32_t slot) { return ((g_GC.markBits[slot >> 5] >> (slot & 31)) & 1u) != 0; }

// A plain struct's "dispose" method, found through the object protocol (own members, then the
// prototype chain), runs with the struct as self before the struct is freed on the main thread.
void CallDisposeMember(KVObjectBase* object) {
  if (object->objectKind != OBJECT_KIND_STRUCT || object->slots != nullptr) return;
  RValue dispose;
  JS_GetProperty(object, &dispose, "dispose");
  if (RValue_Kind(&dispose) == KIND_STRUCT && dispose.obj != nullptr &&
      dispose.obj->objectKind == OBJECT_KIND_METHOD) {
    RValue result;
    RValue_InitUndefined(&result);
    result.flags = 0;
    Method_CallIfCallable(object, &result, &dispose, 0, nullptr);
    RValue_FreeIfRef(&result);
  }
  RValue_FreeIfRef(&dispose);
}

void ReportWrongSlot(int32_t slot, const KVObjectBase* object) {
  if (object->gcSlot != slot && g_DebugConsole != nullptr) {
    g_DebugConsole->Output("Entry in wrong slot - entry = %d, actual = %d\n", slot, object->gcSlot);
  }
}

// Detaches one unreachable object on the main thread and adds it to the batch.
void DetachForFree(KVObjectBase* object, int32_t slot, int32_t generation, bool threaded) {
  ReportWrongSlot(slot, object);
  for (int32_t g = 0; g <= generation; ++g) GC_ForgetInGeneration(g, object);
  if (!threaded) CallDisposeMember(object);
  // A dispose call may have stored the object while marking was still on: it leaves the stack.
  if ((object->flags & OBJECT_FLAG_QUEUED) != 0) GCMark_DropQueued(object);
  object->PreFree();
  if (object->gcSlot == slot) {
    GCSlots_Remove(object);
  } else {
    // The object names another slot: empty this cell, and its own when it holds the object.
    g_GCSlots.objects[slot] = nullptr;
    --g_GCSlots.liveCount;
    GCSlots_Remove(object);
  }
  GCHandOver_Append(object);
}

}  // namespace

bool GCSweep_Dispose(int32_t generation) {
  // Dispose methods are looked up only while the game runs (FindDispose).
  if (!g_GameRunning) return false;
  bool called = false;
  for (int32_t slot = g_GC.rangeStart; slot < g_GC.rangeEnd; ++slot) {
    if ((slot & 31) == 0 && slot + 32 <= g_GC.rangeEnd && g_GC.markBits[slot >> 5] == ALL_MARKED) {
      slot += 31;
      continue;
    }
    if (IsMarked(slot)) continue;
    KVObjectBase* object = g_GCSlots.objects[slot];
    if (object == nullptr || object->generation > generation ||
        (object->flags & OBJECT_FLAG_DISPOSED) != 0) {
      continue;
    }
    RValue* dispose = object->FindDispose();
    if (dispose == nullptr || RValue_Kind(dispose) == KIND_UNSET) continue;
    // The call may run script code that makes objects (outside the range) or grows the table.
    RValue result;
    RValue_InitUndefined(&result);
    result.flags = 0;
    Method_CallIfCallable(object, &result, dispose, 0, nullptr);
    RValue_FreeIfRef(&result);
    object->flags |= OBJECT_FLAG_DISPOSED;
    called = true;
  }
  return called;
}

int32_t GCSweep_Free(int32_t generation, int32_t liveAtStart, bool threaded) {
  int32_t collected = 0;
  int32_t visited = 0;
  const int32_t start = g_GC.rangeStart;
  const int32_t end = g_GC.rangeEnd;
  for (int32_t word = start >> 5; start < end && word <= (end - 1) >> 5; ++word) {
    const int32_t low = word * 32 > start ? word * 32 : start;
    const int32_t high = word * 32 + 32 < end ? word * 32 + 32 : end;
    const uint32_t bits = g_GC.markBits[word];
    if (bits == ALL_MARKED) {
      visited += high - low;
    } else {
      for (int32_t slot = low; slot < high; ++slot) {
        if (((bits >> (slot & 31)) & 1u) != 0) {
          ++visited;
          continue;
        }
        // Re-read per slot: a dispose call may have grown the table.
        KVObjectBase* object = g_GCSlots.objects[slot];
        if (object == nullptr) continue;
        ++visited;
        if (object->generation > generation) continue;
        DetachForFree(object, slot, generation, threaded);
        ++collected;
      }
    }
    if (visited >= liveAtStart) break;
  }
  return collected;
}

void GCSweep_PromoteAndCompact(int32_t generation) {
  if (generation <= 1) return;
  int32_t first = INT32_MAX;
  int32_t last = -1;
  for (int32_t g = 0; g <= generation; ++g) {
    if (g_GCGenerations[g].minSlot < first) first = g_GCGenerations[g].minSlot;
    if (g_GCGenerations[g].maxSlot > last) last = g_GCGenerations[g].maxSlot;
    g_GCGenerations[g].ResetSlotRange();
  }
  if (last >= g_GCSlots.capacity) last = g_GCSlots.capacity - 1;
  KVObjectBase** objects = g_GCSlots.objects;
  int32_t cursor = first - 1;
  for (int32_t m = first; m <= last; ++m) {
    KVObjectBase* object = objects[m];
    if (object == nullptr) continue;
    if (object->generation < generation - 1) ++object->generation;
    // The cursor stops at the first empty cell before m, or at m itself.
    do {
      ++cursor;
    } while (cursor < m && objects[cursor] != nullptr);
    if (cursor < m) {
      objects[cursor] = object;
      objects[m] = nullptr;
      object->gcSlot = cursor;
    }
    GC_ExtendGenerationSlotRange(object->generation, cursor);
  }
  // The scans of the registration find the free cells.
  g_GCSlots.freeCount = 0;
}

// --- One object on the main thread ---------------------------------------------------------------

void KVObjectBase::FreeAndPool(KVObjectBase* object, bool keepSmallMap) {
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
  CallDisposeMember(object);
  object->className = nullptr;
  object->prototype = nullptr;
  object->flags = OBJECT_FLAG_EXTENSIBLE;
  const bool pooled = GC_IsPooledKind(object->objectKind);
  object->Free(keepSmallMap);  // deletes every class but the pooled kinds
  if (pooled) ObjectPool_Push(object);
}
