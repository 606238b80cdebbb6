// ObjectEventLists: for each (event type, event number), the objects whose event map holds that
// event (own, inherited or propagated), in ascending object index, so that the per-frame passes
// walk only the objects that have an event and then each one's own instances. The same build
// flags collision participants (0x08) and, when the game uses physics or managed objects, fills
// the set of object pairs with a collision event between them.
//
// Invariants: counts[t][n] <= capacity of list (t, n); types 4, 11 and 12 are never filled;
// numbers outside a type's filled range keep count 0. A rebuild replaces the counts and reuses
// the arrays; it never clears 0x08, and the pair set only grows.
#pragma once
#include <cstdint>

#include "runtime/Files/Object/Event.h"

constexpr int32_t EVENT_LIST_NUMBERS = 256;

struct ObjectEventList {
  int32_t capacity;
  int32_t* objects;  // memory-manager array, grown by 5 entries at a time
};

extern int32_t g_ObjectEventCounts[EVENT_TYPE_COUNT][EVENT_LIST_NUMBERS];
extern ObjectEventList g_ObjectEventLists[EVENT_TYPE_COUNT][EVENT_LIST_NUMBERS];

// The number of objects listed for (type, number); 0 outside the tables.
inline int32_t ObjectLists_Count(int32_t type, int32_t number) {
  if (type < 0 || type >= EVENT_TYPE_COUNT || number < 0 || number >= EVENT_LIST_NUMBERS) return 0;
  return g_ObjectEventCounts[type][number];
}
// The listed object indices (ObjectLists_Count of them).
inline const int32_t* ObjectLists_Objects(int32_t type, int32_t number) {
  return g_ObjectEventLists[type][number].objects;
}

// Rebuilds every list from the object table, then runs CreateColPairs.
void ObjectLists_Build();
// Flags collision participants and, when wanted, fills the pair set.
void CreateColPairs();
// Frees every list array and empties the pair set (shutdown).
void ObjectLists_Free();

// The pair key of two objects: (larger << 32) | smaller.
inline constexpr int64_t CollisionPair_Key(int32_t a, int32_t b) {
  int32_t larger = a > b ? a : b;
  int32_t smaller = a > b ? b : a;
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(larger)) << 32) |
                              static_cast<uint32_t>(smaller));
}
// True when the pair set holds the pair of the two objects.
bool CollisionPairs_Contains(int32_t a, int32_t b);
int32_t CollisionPairs_Count();
// Calls fn(key, context) for every pair key in the set's order.
void CollisionPairs_ForEach(void (*fn)(int64_t key, void* context), void* context);
