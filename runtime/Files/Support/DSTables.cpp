/*
 * Integer ids are turned into structures here through one slot table per kind. Creation builds the
 * structure, takes the lowest free slot and fills it; destruction empties the slot before
 * deleting. Creating and destroying maps and lists happens under DsMutexLock, while the other four
 * kinds take no lock for it. The checked lookups report a missing id and return null, so their
 * callers still have to test the result.
 */
#include "runtime/Files/Support/DSTables.h"

#include <atomic>
#include <cmath>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSStackQueue.h"
#include "runtime/Platform/MemoryManager.h"

const char* const kDsMissingMessage = "Data structure with index does not exist.";

DSIndexTable g_DsMaps;
DSIndexTable g_DsLists;
DSIndexTable g_DsStacks;
DSIndexTable g_DsQueues;
DSIndexTable g_DsGrids;
DSIndexTable g_DsPriorities;

double g_DsPrecision = 1e-8;
bool g_CheckedMode = true;

namespace {

constexpr int32_t kTableGrowth = 16;

// Holds the last serial handed out; 0 means none has been yet.
std::atomic<uint64_t> g_DsSerial{0};

// An unknown kind gives null, which DS_Exists turns into the answer 0.
const DSIndexTable* TableOfKind(int32_t kind) {
  switch (kind) {
    case DS_KIND_MAP: return &g_DsMaps;
    case DS_KIND_LIST: return &g_DsLists;
    case DS_KIND_STACK: return &g_DsStacks;
    case DS_KIND_QUEUE: return &g_DsQueues;
    case DS_KIND_GRID: return &g_DsGrids;
    case DS_KIND_PRIORITY: return &g_DsPriorities;
    default: return nullptr;
  }
}

template <typename T>
T* FindChecked(const DSIndexTable& table, int32_t id) {
  void* structure = table.Find(id);
  if (!structure) Error_Report("%s", kDsMissingMessage);
  // The slot is an untyped pointer, so this cast is right only while T matches the table passed
  // in; each caller pairs them by hand.
  return static_cast<T*>(structure);
}

// Empties the slot before the structure goes, so nothing reaches it while it is torn down.
template <typename T>
void DestroyIndex(DSIndexTable* table, int32_t id, bool silentWhenEmpty) {
  T* structure = static_cast<T*>(table->Find(id));
  if (!structure) {
    // The unsigned comparison also rejects negative ids: -1 becomes 4294967295, which is never
    // below count.
    bool belowCount = static_cast<uint32_t>(id) < static_cast<uint32_t>(table->count);
    // An empty slot below count is normal for maps and lists, since a nested structure may already
    // have gone with its owner. An id outside the table is reported even then.
    if (!(silentWhenEmpty && belowCount)) Error_Report("%s", kDsMissingMessage);
    return;
  }
  table->Release(id);
  delete structure;
}

template <typename T>
int32_t StoreNew(DSIndexTable* table, T* structure) {
  int32_t id = DSTable_Store(table, structure);
  // The table did not take the structure, so nobody else would free it.
  if (id < 0) delete structure;
  return id;
}

template <typename T>
void DeleteEvery(DSIndexTable* table) {
  for (int32_t id = 0; id < table->count; ++id) {
    T* structure = static_cast<T*>(table->slots[id]);
    // The slot is cleared ahead of the delete, as in DestroyIndex. Empty slots pass through
    // harmlessly, because deleting null does nothing.
    table->Release(id);
    delete structure;
  }
}

}  // namespace

// --- Tables --------------------------------------------------------------------------------------

int32_t DSTable_NewIndex(DSIndexTable* table) {
  // The id is handed out with its slot still null, so a second call before the caller fills it
  // returns the same id. With slots 0, 1 and 3 filled and firstFree 0, the search returns 2 and
  // leaves firstFree at 2.
  for (int32_t id = table->firstFree; id < table->count; ++id) {
    if (table->slots[id]) continue;
    table->firstFree = id;
    return id;
  }
  // The search found no gap, so the slots below count are filled and the next free one is count
  // itself.
  table->firstFree = table->count;
  if (table->count >= table->capacity) {
    // Tested before the addition, which would otherwise overflow int32_t.
    if (table->count > INT32_MAX - kTableGrowth) return -1;
    int32_t capacity = table->count + kTableGrowth;
    auto* slots = static_cast<void**>(
        KV_REALLOC(table->slots, sizeof(void*) * static_cast<uint64_t>(capacity)));
    // The table's fields have not been touched yet, so after a failure the existing ids still
    // work.
    if (!slots) return -1;
    // Null marks a free slot for both the search and Find, so the new part must not hold leftover
    // bytes.
    for (int32_t i = table->capacity; i < capacity; ++i) slots[i] = nullptr;
    table->slots = slots;
    table->capacity = capacity;
  }
  return table->count++;
}

// Allocation and filling belong together; for maps and lists the caller holds the lock across
// both.
int32_t DSTable_Store(DSIndexTable* table, void* structure) {
  int32_t id = DSTable_NewIndex(table);
  if (id >= 0) table->slots[id] = structure;
  return id;
}

int32_t DSTable_CountLive(const DSIndexTable* table, int32_t* maxIndex, int32_t* tableCount) {
  int32_t live = 0;
  int32_t highest = -1;
  // Ids are visited in rising order, so the last filled one seen is the highest. Slots 0 and 3
  // filled in a table of count 5 give 2 live, maxIndex 3 and tableCount 5. Either out pointer may
  // be null.
  for (int32_t id = 0; id < table->count; ++id) {
    if (!table->slots[id]) continue;
    ++live;
    highest = id;
  }
  if (maxIndex) *maxIndex = highest;
  if (tableCount) *tableCount = table->count;
  return live;
}

// --- Settings ---------------------------------------------------------------------------

void DS_SetPrecision(double x) { g_DsPrecision = std::fabs(x); }

// fetch_add returns the value before the addition, so the 1 added here makes the first serial 1.
// Relaxed order is enough because only uniqueness matters, not the order of other memory.
uint64_t DS_NextSerial() { return g_DsSerial.fetch_add(1, std::memory_order_relaxed) + 1; }

// --- Lookup --------------------------------------------------------------------------------------

CDS_Map* DS_GetMap(int32_t id) {
  // Covers the slot read and is released on return.
  DsMutexLock lock;
  return DS_FindMap(id);
}

// These checked lookups take no lock of their own.
CDS_Map* DS_GetMapChecked(int32_t id) { return FindChecked<CDS_Map>(g_DsMaps, id); }
CDS_List* DS_GetListChecked(int32_t id) { return FindChecked<CDS_List>(g_DsLists, id); }
CDS_Stack* DS_GetStackChecked(int32_t id) { return FindChecked<CDS_Stack>(g_DsStacks, id); }
CDS_Queue* DS_GetQueueChecked(int32_t id) { return FindChecked<CDS_Queue>(g_DsQueues, id); }
CDS_Grid* DS_GetGridChecked(int32_t id) { return FindChecked<CDS_Grid>(g_DsGrids, id); }
CDS_Priority* DS_GetPriorityChecked(int32_t id) {
  return FindChecked<CDS_Priority>(g_DsPriorities, id);
}

int32_t DS_Exists(int32_t id, int32_t kind) {
  DsMutexLock lock;
  const DSIndexTable* table = TableOfKind(kind);
  return table && table->Find(id) ? 1 : 0;
}

// The returned array may contain null slots, and it can move when the table grows, so it should be
// fetched again after a creation. The three functions below work the same way.
void** DS_GetGridTable(int32_t* count) {
  *count = g_DsGrids.count;
  return g_DsGrids.slots;
}
void** DS_GetPriorityTable(int32_t* count) {
  *count = g_DsPriorities.count;
  return g_DsPriorities.slots;
}
void** DS_GetQueueTable(int32_t* count) {
  *count = g_DsQueues.count;
  return g_DsQueues.slots;
}
void** DS_GetStackTable(int32_t* count) {
  *count = g_DsStacks.count;
  return g_DsStacks.slots;
}

// --- Ids, creation and destruction ---------------------------------------------------------------

int32_t DS_NewMapIndex() {
  DsMutexLock lock;
  return DSTable_NewIndex(&g_DsMaps);
}

int32_t DS_NewListIndex() { return DSTable_NewIndex(&g_DsLists); }

int32_t DS_MapCreateIndex(int32_t buckets) {
  auto* map = new CDS_Map();
  // The buckets are set up before the lock is taken, so other threads do not wait for that work.
  if (buckets >= 1) map->InitWithBuckets(buckets);
  DsMutexLock lock;
  return StoreNew(&g_DsMaps, map);
}

int32_t DS_ListCreateIndex() {
  DsMutexLock lock;
  return StoreNew(&g_DsLists, new CDS_List());
}

int32_t DS_StackCreateFast() { return StoreNew(&g_DsStacks, new CDS_Stack()); }
int32_t DS_QueueCreateIndex() { return StoreNew(&g_DsQueues, new CDS_Queue()); }
int32_t DS_PriorityCreateIndex() { return StoreNew(&g_DsPriorities, new CDS_Priority()); }
int32_t DS_GridCreateFast(int32_t width, int32_t height) {
  return StoreNew(&g_DsGrids, new CDS_Grid(width, height));
}

void DS_MapDestroyIndex(int32_t id) {
  DsMutexLock lock;
  // With true, an id whose slot is already empty is passed over silently; stacks, queues, grids
  // and priority queues pass false and report it.
  DestroyIndex<CDS_Map>(&g_DsMaps, id, true);
}

void DS_ListDestroyIndex(int32_t id) {
  DsMutexLock lock;
  DestroyIndex<CDS_List>(&g_DsLists, id, true);
}

void DS_StackDestroyIndex(int32_t id) { DestroyIndex<CDS_Stack>(&g_DsStacks, id, false); }
void DS_QueueDestroyIndex(int32_t id) { DestroyIndex<CDS_Queue>(&g_DsQueues, id, false); }
void DS_GridDestroyIndex(int32_t id) { DestroyIndex<CDS_Grid>(&g_DsGrids, id, false); }
void DS_PriorityDestroyIndex(int32_t id) {
  DestroyIndex<CDS_Priority>(&g_DsPriorities, id, false);
}

int32_t DS_CountMaps(int32_t* maxIndex, int32_t* tableCount) {
  return DSTable_CountLive(&g_DsMaps, maxIndex, tableCount);
}
int32_t DS_CountLists(int32_t* maxIndex, int32_t* tableCount) {
  return DSTable_CountLive(&g_DsLists, maxIndex, tableCount);
}
int32_t DS_CountGrids(int32_t* maxIndex, int32_t* tableCount) {
  return DSTable_CountLive(&g_DsGrids, maxIndex, tableCount);
}
int32_t DS_CountQueues(int32_t* maxIndex, int32_t* tableCount) {
  return DSTable_CountLive(&g_DsQueues, maxIndex, tableCount);
}
int32_t DS_CountStacks(int32_t* maxIndex, int32_t* tableCount) {
  return DSTable_CountLive(&g_DsStacks, maxIndex, tableCount);
}
int32_t DS_CountPriorities(int32_t* maxIndex, int32_t* tableCount) {
  return DSTable_CountLive(&g_DsPriorities, maxIndex, tableCount);
}

// Maps and lists go through their destroy so that what they own goes with them; a structure
// destroyed as nested leaves its slot empty and is skipped.
void DS_DestroyAll() {
  // Held for the whole shutdown while the destroy calls below take it again, so the lock has to be
  // re-entrant on one thread.
  DsMutexLock lock;
  // The limit is the high-water count rather than the number of live maps, so gaps are visited too
  // and skipped without a report.
  for (int32_t id = 0; id < g_DsMaps.count; ++id) DS_MapDestroyIndex(id);
  for (int32_t id = 0; id < g_DsLists.count; ++id) DS_ListDestroyIndex(id);
  DeleteEvery<CDS_Stack>(&g_DsStacks);
  DeleteEvery<CDS_Queue>(&g_DsQueues);
  DeleteEvery<CDS_Grid>(&g_DsGrids);
  DeleteEvery<CDS_Priority>(&g_DsPriorities);
}
