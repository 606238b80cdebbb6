/*
 * Turns the objects' event maps into per-event lists of object indices, and their collision
 * entries into flags and a set of pairs. A build zeroes the counts, appends every object in index
 * order, then derives the collision data from the same maps. The maps must therefore be complete
 * before a build, and a later change to one shows in the lists only after another build. Counts
 * and arrays are separate tables that have to change together.
 */
#include "runtime/Files/Object/Object_Lists.h"

#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/HashMap.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"

// Both tables start zeroed, so a list's first Append finds count equal to capacity (0 and 0) and
// allocates.
int32_t g_ObjectEventCounts[EVENT_TYPE_COUNT][EVENT_LIST_NUMBERS];
ObjectEventList g_ObjectEventLists[EVENT_TYPE_COUNT][EVENT_LIST_NUMBERS];

namespace {

// The numbers a build fills per type, in build order (collisions go through the spatial index).
struct FilledRange {
  int32_t type;
  int32_t lastNumber;
};
// lastNumber is inclusive: EVENT_ALARM takes 0 to 12, thirteen lists. It must stay below
// EVENT_LIST_NUMBERS, because the build checks a number against this limit alone before indexing
// the tables.
constexpr FilledRange kFilled[] = {
    {EVENT_CREATE, 0},    {EVENT_DESTROY, 0},   {EVENT_ALARM, 12},      {EVENT_STEP, 16},
    {EVENT_KEYBOARD, 128}, {EVENT_MOUSE, 128},   {EVENT_OTHER, 128},     {EVENT_DRAW, 77},
    {EVENT_KEYPRESS, 128}, {EVENT_KEYRELEASE, 128}, {EVENT_GESTURE, 128}, {EVENT_PRECREATE, 0},
};
constexpr int32_t kGrowBy = 5;
constexpr uint64_t kFeatureCollisionPairs = uint64_t(1) << 57;

HashMap<uint8_t, HashMapEventKey>* g_CollisionPairs = nullptr;  // made on first use

HashMap<uint8_t, HashMapEventKey>& Pairs() {
  // Only filling creates the set; the query functions test for null instead.
  if (g_CollisionPairs == nullptr) g_CollisionPairs = new HashMap<uint8_t, HashMapEventKey>();
  return *g_CollisionPairs;
}

void Append(int32_t type, int32_t number, int32_t objectIndex) {
  ObjectEventList& list = g_ObjectEventLists[type][number];
  int32_t& count = g_ObjectEventCounts[type][number];
  // Capacity outlives a rebuild, so the array grows only when a list gets longer than ever before.
  // The sixth object finds count 5 at capacity 5 and raises it to 10.
  if (count == list.capacity) {
    list.capacity += kGrowBy;
    list.objects = static_cast<int32_t*>(KV_REALLOC(list.objects, sizeof(int32_t) * static_cast<size_t>(list.capacity)));
  }
  list.objects[count++] = objectIndex;
}

bool PairsWanted() {
  if (g_ManagedObjectsExist || (FeatureMask & kFeatureCollisionPairs) != 0) return true;
  // The table is searched only when neither global condition has settled the answer; one physics
  // object is enough.
  for (int32_t i = 0; i < g_ObjectCount; ++i) {
    CObjectDef* object = Object_Get(i);
    if (object != nullptr && object->usesPhysics) return true;
  }
  return false;
}

// The last number a build fills of each type, -1 for a type it leaves alone.
struct FilledLimits {
  int32_t last[EVENT_TYPE_COUNT];
  constexpr FilledLimits() : last{} {
    // With -1 as the limit, even number 0 is too large, so types missing from kFilled are rejected
    // by the same comparison.
    for (int32_t& l : last) l = -1;
    for (const FilledRange& range : kFilled) last[range.type] = range.lastNumber;
  }
};
constexpr FilledLimits kFilledLimits;

}  // namespace

// Each object's own event map is walked once, in object order, so every list holds its objects
// in index order, as asking each object for each filled number would, without the thousand
// lookups an object that asking takes.
void ObjectLists_Build() {
  // EVENT_COLLISION is not in kFilled, so the loop below would not reset it.
  for (int32_t n = 0; n < EVENT_LIST_NUMBERS; ++n) g_ObjectEventCounts[EVENT_COLLISION][n] = 0;
  for (const FilledRange& range : kFilled) {
    for (int32_t n = 0; n < EVENT_LIST_NUMBERS; ++n) g_ObjectEventCounts[range.type][n] = 0;
  }
  for (int32_t i = 0; i < g_ObjectCount; ++i) {
    CObjectDef* object = Object_Get(i);
    if (object == nullptr) continue;
    object->events.ForEach([i](HashMap<CEvent*, HashMapEventKey>::Cell* cell) {
      const int32_t type = Event_KeyType(cell->key);
      const int32_t number = Event_KeyNumber(cell->key);
      // The type is tested first because it indexes kFilledLimits; returning skips just this
      // entry.
      if (type < 0 || type >= EVENT_TYPE_COUNT || number < 0 || number > kFilledLimits.last[type]) return;
      Append(type, number, i);
    });
  }
  CreateColPairs();
}

void CreateColPairs() {
  const int64_t start = Timing_Time();
  const bool wanted = PairsWanted();
  int32_t withCollisions = 0;
  for (int32_t i = 0; i < g_ObjectCount; ++i) {
    CObjectDef* object = Object_Get(i);
    if (object == nullptr) continue;
    bool hasCollision = false;
    object->events.ForEach([object, wanted, &hasCollision](HashMap<CEvent*, HashMapEventKey>::Cell* cell) {
      if (Event_KeyType(cell->key) != EVENT_COLLISION) return;
      hasCollision = true;
      // Set even when the other object does not exist, and whether or not pairs are wanted.
      object->flags |= OBJECT_FLAG_COLLISION;
      CObjectDef* other = Object_Get(Event_KeyNumber(cell->key));
      if (other == nullptr) return;
      other->flags |= OBJECT_FLAG_COLLISION;
      // The key ignores order, so objects 3 and 7 share (7 << 32) | 3 = 30064771075, whichever of
      // them has the event.
      if (wanted) Pairs().Insert(CollisionPair_Key(object->objectIndex, other->objectIndex), 1);
    });
    if (wanted && hasCollision) ++withCollisions;
  }
  const int64_t micros = Timing_Time() - start;
  if (g_DebugConsole) {
    // The seconds figure drops to whole milliseconds through the integer division: 2500
    // microseconds print as 0.002.
    g_DebugConsole->Output(
        "CreateColPairs took %lfs %lld usecs for %d object types obj_col_numb=%d physobjcount=%d resizes %d final "
        "size %d\n",
        static_cast<double>(micros / 1000) / 1000.0, static_cast<long long>(micros), g_ObjectCount, 0, withCollisions,
        0, CollisionPairs_Count());
  }
}

void ObjectLists_Free() {
  for (auto& lists : g_ObjectEventLists) {
    for (ObjectEventList& list : lists) {
      if (list.capacity > 0) {
        KV_FREE(list.objects);
        list.objects = nullptr;
        list.capacity = 0;
      }
    }
  }
  // Zero counts keep readers from indexing the freed arrays and let a later build start afresh.
  for (auto& counts : g_ObjectEventCounts) {
    for (int32_t& count : counts) count = 0;
  }
  if (g_CollisionPairs != nullptr) {
    delete g_CollisionPairs;
    g_CollisionPairs = nullptr;
  }
}

bool CollisionPairs_Contains(int32_t a, int32_t b) {
  return g_CollisionPairs != nullptr && g_CollisionPairs->Find(CollisionPair_Key(a, b)) != nullptr;
}

int32_t CollisionPairs_Count() { return g_CollisionPairs != nullptr ? g_CollisionPairs->Count() : 0; }

void CollisionPairs_ForEach(void (*fn)(int64_t key, void* context), void* context) {
  if (g_CollisionPairs == nullptr) return;
  // Only the key is passed on, since the stored value is 1 for every pair.
  g_CollisionPairs->ForEach([fn, context](HashMap<uint8_t, HashMapEventKey>::Cell* cell) { fn(cell->key, context); });
}
