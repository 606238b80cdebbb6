// Pages of the script data structures (at most 50 entries each) and the edit of one element, by
// the positions that the pages list: stacks from the top, queues from the head, maps and
// priority queues in storage order, grids by column and row.
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Debug/DebugCommands.h"
#include "runtime/Files/Debug/DebugWire.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSProxy.h"
#include "runtime/Files/Support/DSStackQueue.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Console.h"

using namespace dbg;

namespace {

constexpr int32_t kPageEntries = 50;
constexpr int32_t kWholeGridCells = 400;

int32_t PageHeader(IBuffer* b, int32_t size, int32_t* start) {
  W32(b, uint32_t(size));
  int32_t count = 0;
  if (*start < 0) {
    *start = 0;
    count = size <= kPageEntries ? size : 0;
  } else if (*start < size) {
    count = size - *start < kPageEntries ? size - *start : kPageEntries;
  }
  W32(b, uint32_t(count));
  return count;
}

// The element at a page position of a flat structure; null past its size.
RValue* ListItem(CDS_List* l, int32_t p) { return p >= 0 && p < l->count ? &l->items[p] : nullptr; }
RValue* StackItem(CDS_Stack* s, int32_t p) { return p >= 0 && p < s->count ? &s->items[s->count - 1 - p] : nullptr; }
RValue* QueueItem(CDS_Queue* q, int32_t p) { return p >= 0 && p < q->Size() ? &q->items[q->head + p] : nullptr; }
RValue* PriorityItem(CDS_Priority* q, int32_t p) { return p >= 0 && p < q->count ? &q->values[p] : nullptr; }

// The entry at a position of a map's storage order; null when the walk runs out.
CDS_MapEntry* MapEntryAt(CDS_Map* m, int32_t position) {
  CDS_MapEntry* found = nullptr;
  int32_t i = 0;
  m->ForEachEntry([&](const CDS_MapEntry* entry) {
    if (i++ == position) found = const_cast<CDS_MapEntry*>(entry);
  });
  return found;
}

void WriteF64Priority(IBuffer* b, const RValue* priority) {
  // A priority that is not a number goes as 0.
  const uint32_t kind = priority->kind & RVALUE_KIND_MASK;
  WF64(b, kind == KIND_NUMBER || kind == KIND_BOOL ? priority->real : 0.0);
}

template <typename DS, typename Item>
void FlatPage(IBuffer* b, DS* ds, int32_t size, int32_t start, Item item, const RValue* priorities = nullptr) {
  const int32_t count = PageHeader(b, size, &start);
  for (int32_t p = start; p < start + count; ++p) {
    WriteRValue(b, item(ds, p));
    if (priorities != nullptr) WriteF64Priority(b, &priorities[p]);
  }
}

void MapPage(IBuffer* b, int32_t index, int32_t start) {
  DsMutexLock lock;
  CDS_Map* m = DS_FindMap(index);
  if (m == nullptr) {
    W32(b, 0xFFFFFFFFu);
    return;
  }
  const int32_t size = m->GetCount();
  const int32_t count = PageHeader(b, size, &start);
  int32_t i = 0;
  m->ForEachEntry([&](const CDS_MapEntry* entry) {
    if (i >= start && i < start + count) {
      WriteRValue(b, &entry->key);
      WriteRValue(b, &entry->value);
    }
    ++i;
  });
}

void GridPage(IBuffer* b, int32_t index, int32_t start) {
  CDS_Grid* g = DS_FindGrid(index);
  if (g == nullptr) {
    W32(b, 0xFFFFFFFFu);
    return;
  }
  W32(b, uint32_t(g->width));
  W32(b, uint32_t(g->height));
  int32_t first = 0, columns = 0;
  if (start >= 0) {
    // A column past the grid is announced, and its cells go as undefined values.
    first = start;
    columns = 1;
  } else if (int64_t(g->width) * g->height <= kWholeGridCells) {
    columns = g->width;
  }
  W32(b, uint32_t(columns));
  RValue outside;
  RValue_InitUndefined(&outside);
  for (int32_t x = first; x < first + columns; ++x) {
    for (int32_t y = 0; y < g->height; ++y) WriteRValue(b, x < g->width ? g->Cell(x, y) : &outside);
  }
}

// Replaces the element with a copy of the value, the structure's collector proxy (made when the
// value is one the collector must see) receiving it.
bool Replace(RValue* element, DS_GCProxy** proxy, int32_t dsKind, void* owner, const RValue* value) {
  if (element == nullptr) return false;
  DS_ProxyFor(proxy, dsKind, owner, value);
  DSStoreContext context(*proxy);
  RValue_FreeIfRef(element);
  RValue_CopyConstruct(element, value);
  return true;
}

}  // namespace

void Debug_WriteDSPage(IBuffer* b, int32_t kind, int32_t index, int32_t start) {
  switch (kind) {
    case 0:
      if (CDS_List* l = DS_FindList(index)) return FlatPage(b, l, l->count, start, ListItem);
      break;
    case 1:
      return MapPage(b, index, start);
    case 2:
      if (CDS_Stack* s = DS_FindStack(index)) return FlatPage(b, s, s->count, start, StackItem);
      break;
    case 3:
      if (CDS_Queue* q = DS_FindQueue(index)) return FlatPage(b, q, q->Size(), start, QueueItem);
      break;
    case 4:
      if (CDS_Priority* q = DS_FindPriority(index)) return FlatPage(b, q, q->count, start, PriorityItem, q->priorities);
      break;
    case 5:
      return GridPage(b, index, start);
    default:
      return;
  }
  W32(b, 0xFFFFFFFFu);
}

bool Debug_SetDSValue(int32_t kind, int32_t index, int32_t position, int32_t row, const RValue* value) {
  switch (kind) {
    case 0:
      if (CDS_List* l = DS_FindList(index)) return Replace(ListItem(l, position), &l->proxy, DS_KIND_LIST, l, value);
      return false;
    case 1: {
      if (DS_FindMap(index) == nullptr) return false;
      DsMutexLock lock;
      CDS_Map* m = DS_FindMap(index);
      if (m == nullptr || position < 0 || position >= m->GetCount()) return false;
      CDS_MapEntry* entry = MapEntryAt(m, position);
      return entry != nullptr && Replace(&entry->value, &m->proxy, DS_KIND_MAP, m, value);
    }
    case 2:
      if (CDS_Stack* s = DS_FindStack(index)) return Replace(StackItem(s, position), &s->proxy, DS_KIND_STACK, s, value);
      return false;
    case 3:
      if (CDS_Queue* q = DS_FindQueue(index)) return Replace(QueueItem(q, position), &q->proxy, DS_KIND_QUEUE, q, value);
      return false;
    case 4:
      if (CDS_Priority* q = DS_FindPriority(index)) return Replace(PriorityItem(q, position), &q->proxy, DS_KIND_PRIORITY, q, value);
      return false;
    case 5: {
      CDS_Grid* g = DS_FindGrid(index);
      if (g == nullptr || position < 0 || position >= g->width || row < 0 || row >= g->height) return false;
      return Replace(g->Cell(position, row), &g->proxy, DS_KIND_GRID, g, value);
    }
    default:
      return false;
  }
}
