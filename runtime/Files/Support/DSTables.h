// The index tables of the six data-structure kinds, the lock "DsMutex" and the settings every
// structure shares (comparison precision, checked mode).
//
// Invariants:
// - One table per kind; a structure's id is its slot index. An id is valid when
//   0 <= id < count and its slot is not null. count is a high-water mark that never shrinks;
//   slots from count to capacity are null. New ids take the lowest null slot, else count
//   (the table grows 16 slots at a time).
// - Tables are read and written on the main thread, except the map and list tables, which other
//   threads (HTTP requests, extensions) touch only while holding "DsMutex". An id is allocated
//   and its slot filled within one hold of the lock, so two threads never get the same id.
// - Every map and list carries a serial number that is never reused; nested-structure ownership
//   (DSNested.h) names owners by it.
#pragma once
#include <cstdint>

#include "runtime/Files/Support/DSLock.h"

class CDS_Map;
class CDS_List;
class CDS_Stack;
class CDS_Queue;
class CDS_Grid;
class CDS_Priority;

// Kind numbers, as ds_exists, the collector proxy and the resource report use them.
enum DSKind : int32_t {
  DS_KIND_MAP = 1,
  DS_KIND_LIST = 2,
  DS_KIND_STACK = 3,
  DS_KIND_QUEUE = 4,
  DS_KIND_GRID = 5,
  DS_KIND_PRIORITY = 6,
};

// The message of every operation that is given an id that names no structure.
extern const char* const kDsMissingMessage;

struct DSIndexTable {
  void** slots = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  // Every slot below it is filled: a search for the lowest free slot starts there, so making
  // many structures in a row (a decoded document's maps) costs no walk over the filled ones.
  int32_t firstFree = 0;

  // The structure in the slot, or null for an invalid id.
  void* Find(int32_t id) const {
    return static_cast<uint32_t>(id) < static_cast<uint32_t>(count) ? slots[id] : nullptr;
  }
  // Empties a slot (0 <= id < count).
  void Release(int32_t id) {
    slots[id] = nullptr;
    if (id < firstFree) firstFree = id;
  }
};

// The lowest free slot's index, else count (count grows; the table grows by 16 when full).
// -1 when the table cannot grow. The caller fills the slot before anyone else allocates.
int32_t DSTable_NewIndex(DSIndexTable* table);
// Allocates an id and stores the structure in it; -1 when the table cannot grow.
int32_t DSTable_Store(DSIndexTable* table, void* structure);
// The number of filled slots; maxIndex receives the highest filled index (-1 when none) and
// tableCount the table's count.
int32_t DSTable_CountLive(const DSIndexTable* table, int32_t* maxIndex, int32_t* tableCount);

extern DSIndexTable g_DsMaps;
extern DSIndexTable g_DsLists;
extern DSIndexTable g_DsStacks;
extern DSIndexTable g_DsQueues;
extern DSIndexTable g_DsGrids;
extern DSIndexTable g_DsPriorities;

// --- Shared settings -----------------------------------------------------------------------------

// The precision of every comparison a structure makes (numbers this close are equal).
extern double g_DsPrecision;
// Stores |x| as the precision (ds_set_precision).
void DS_SetPrecision(double x);
// Checked mode: grid minimum and maximum warn about mixed strings and numbers.
extern bool g_CheckedMode;

// A serial number for a new map or list; never 0, never repeated.
uint64_t DS_NextSerial();

// --- Lookup --------------------------------------------------------------------------------------

inline CDS_Map* DS_FindMap(int32_t id) { return static_cast<CDS_Map*>(g_DsMaps.Find(id)); }
inline CDS_List* DS_FindList(int32_t id) { return static_cast<CDS_List*>(g_DsLists.Find(id)); }
inline CDS_Stack* DS_FindStack(int32_t id) { return static_cast<CDS_Stack*>(g_DsStacks.Find(id)); }
inline CDS_Queue* DS_FindQueue(int32_t id) { return static_cast<CDS_Queue*>(g_DsQueues.Find(id)); }
inline CDS_Grid* DS_FindGrid(int32_t id) { return static_cast<CDS_Grid*>(g_DsGrids.Find(id)); }
inline CDS_Priority* DS_FindPriority(int32_t id) {
  return static_cast<CDS_Priority*>(g_DsPriorities.Find(id));
}

// The map, or null (no report). Reads the slot under "DsMutex"; safe from any thread.
CDS_Map* DS_GetMap(int32_t id);
// The structure, or a report of kDsMissingMessage and null.
CDS_Map* DS_GetMapChecked(int32_t id);
CDS_List* DS_GetListChecked(int32_t id);
CDS_Stack* DS_GetStackChecked(int32_t id);
CDS_Queue* DS_GetQueueChecked(int32_t id);
CDS_Grid* DS_GetGridChecked(int32_t id);
CDS_Priority* DS_GetPriorityChecked(int32_t id);

// 1 when id is valid in the table of that kind number, else 0 (ds_exists; under "DsMutex").
int32_t DS_Exists(int32_t id, int32_t kind);

// The slot arrays and counts, for readers outside this module.
void** DS_GetGridTable(int32_t* count);
void** DS_GetPriorityTable(int32_t* count);
void** DS_GetQueueTable(int32_t* count);
void** DS_GetStackTable(int32_t* count);

// --- Ids, creation and destruction ---------------------------------------------------------------

// Allocates a map id; the caller must hold "DsMutex" until the map is stored in the slot.
int32_t DS_NewMapIndex();
// Allocates a list id (no lock); the caller stores the list before the next allocation.
int32_t DS_NewListIndex();

// Each stores a new empty structure and answers its id (-1 when the table cannot grow).
// Map and list creation hold "DsMutex".
int32_t DS_MapCreateIndex(int32_t buckets);  // buckets < 1: the default 256
int32_t DS_ListCreateIndex();
int32_t DS_StackCreateFast();
int32_t DS_QueueCreateIndex();
int32_t DS_PriorityCreateIndex();
int32_t DS_GridCreateFast(int32_t width, int32_t height);

// Destroys the structure (nested structures a map or list owns go with it) and empties its
// slot. A map or list id below the count whose slot is empty does nothing; any other invalid id
// reports kDsMissingMessage.
void DS_MapDestroyIndex(int32_t id);
void DS_ListDestroyIndex(int32_t id);
void DS_StackDestroyIndex(int32_t id);
void DS_QueueDestroyIndex(int32_t id);
void DS_GridDestroyIndex(int32_t id);
void DS_PriorityDestroyIndex(int32_t id);

// Per-kind resource counts (see DSTable_CountLive).
int32_t DS_CountMaps(int32_t* maxIndex, int32_t* tableCount);
int32_t DS_CountLists(int32_t* maxIndex, int32_t* tableCount);
int32_t DS_CountGrids(int32_t* maxIndex, int32_t* tableCount);
int32_t DS_CountQueues(int32_t* maxIndex, int32_t* tableCount);
int32_t DS_CountStacks(int32_t* maxIndex, int32_t* tableCount);
int32_t DS_CountPriorities(int32_t* maxIndex, int32_t* tableCount);

// Shutdown: destroys every structure of every kind; the tables keep their counts.
void DS_DestroyAll();
