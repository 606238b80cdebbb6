/*
 * Lets the collector reach script values held in native data structures. Marking a proxy picks the
 * owner's concrete type from the kind tag and marks the values in its storage, with the proxy as
 * their holder. The tag and the owner pointer must therefore agree, because the casts are
 * unchecked.
 */
#include "runtime/Files/Support/DSProxy.h"

#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSStackQueue.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// The range is half-open, so an empty structure never has its array pointer read.
void MarkValues(const RValue* values, int64_t from, int64_t to, KVObjectBase* holder) {
  for (int64_t i = from; i < to; ++i) GC_MarkValue(&values[i], holder);
}

}  // namespace

DS_GCProxy::DS_GCProxy(int32_t dsKind, void* owner)
    : KVObjectBase(0, KIND_UNSET), dsKind(dsKind), owner(owner) {
  objectKind = OBJECT_KIND_CONTAINER;
  RegisterWithCollector();
  GC_AddToObjectContainer(this);
}

DS_GCProxy::~DS_GCProxy() = default;

bool DS_GCProxy::Mark(uint32_t* markBits, int32_t bitCount) {
  // Stopping on an already marked proxy ends the walk when a structure is reachable from its own
  // contents.
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  // A detached proxy can still be marked before it is collected, and by then has nothing to walk.
  if (!owner) return true;
  switch (dsKind) {
    case DS_KIND_MAP:
      static_cast<const CDS_Map*>(owner)->ForEachEntry([this](const CDS_MapEntry* entry) {
        GC_MarkValue(&entry->key, this);
        GC_MarkValue(&entry->value, this);
      });
      break;
    case DS_KIND_LIST: {
      auto* list = static_cast<const CDS_List*>(owner);
      MarkValues(list->items, 0, list->count, this);
      break;
    }
    case DS_KIND_STACK: {
      auto* stack = static_cast<const CDS_Stack*>(owner);
      MarkValues(stack->items, 0, stack->count, this);
      break;
    }
    case DS_KIND_QUEUE: {
      auto* queue = static_cast<const CDS_Queue*>(owner);
      // Live items start at head, not 0: with head 3 and end 5, only items 3 and 4 are marked.
      MarkValues(queue->items, queue->head, queue->end, this);
      break;
    }
    case DS_KIND_GRID: {
      auto* grid = static_cast<const CDS_Grid*>(owner);
      MarkValues(grid->cells, 0, grid->CellCount(), this);
      break;
    }
    case DS_KIND_PRIORITY: {
      auto* priority = static_cast<const CDS_Priority*>(owner);
      MarkValues(priority->values, 0, priority->count, this);
      // Priorities are script values too, so they need marking as much as the values they rank.
      MarkValues(priority->priorities, 0, priority->count, this);
      break;
    }
    default:
      break;
  }
  return true;
}

void DS_GCProxy::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

// Unlike Free, this skips PreFree and passes the defer list on to FreeMembers.
void DS_GCProxy::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  delete this;
}

void DS_MakeProxy(DS_GCProxy** proxy, int32_t dsKind, void* owner) {
  if (!*proxy) *proxy = new DS_GCProxy(dsKind, owner);
}

void DS_DetachProxy(DS_GCProxy** proxy) {
  DS_GCProxy* detached = *proxy;
  if (!detached) return;
  // The proxy may outlive its structure, so the link is cut here and the object is not deleted.
  detached->dsKind = -1;
  detached->owner = nullptr;
  GC_RemoveFromObjectContainer(detached);
  *proxy = nullptr;
}
