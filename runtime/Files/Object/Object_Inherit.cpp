// Completing the event maps: inherited events from the parent chain and collision events that
// apply to the descendants of another object. Each relies on the parent chain having no cycle.
#include <cstring>

#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

using EventCell = HashMap<CEvent*, HashMapEventKey>::Cell;
using ChildCell = HashMap<CObjectDef*, HashMapIntKey>::Cell;

// A collected (event, other object) pair; the maps cannot change while they are walked.
struct CollisionPair {
  CEvent* event;
  CObjectDef* other;
};

// The process-wide pair list: room for 256 to start, doubled when full.
struct PairList {
  CollisionPair* items = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;

  void Push(CEvent* event, CObjectDef* other) {
    if (count == capacity) {
      capacity = capacity == 0 ? 256 : capacity * 2;
      items = static_cast<CollisionPair*>(KV_REALLOC(items, sizeof(CollisionPair) * static_cast<size_t>(capacity)));
    }
    items[count++] = CollisionPair{event, other};
  }
};
PairList g_CollisionPairs;

// Enters the event under the collision keys of each descendant of `other` that lacks one; a
// descendant that has its own entry keeps it and shields its subtree.
void PropagateToChildren(CObjectDef* object, CEvent* event, CObjectDef* other) {
  other->children.ForEach([object, event](ChildCell* cell) {
    CObjectDef* child = cell->value;
    int64_t key = Event_Key(EVENT_COLLISION, child->objectIndex);
    if (object->events.Find(key) != nullptr) return;
    object->events.Insert(key, event);
    PropagateToChildren(object, event, child);
  });
}

}  // namespace

void Object_InheritEvents(CObjectDef* object) {
  if (object == nullptr) return;
  for (int32_t at = object->parentIndex; at >= 0;) {
    CObjectDef* ancestor = Object_Get(at);
    if (ancestor == nullptr) break;
    ancestor->events.ForEach([object](EventCell* cell) {
      if (object->events.Find(cell->key) == nullptr) object->events.Insert(cell->key, cell->value);
    });
    at = ancestor->parentIndex;
  }
}

void Object_RemoveInheritedEvents(CObjectDef* object) {
  if (object == nullptr || object->events.Count() == 0) return;
  auto* keys = static_cast<int64_t*>(KV_ALLOC(sizeof(int64_t) * static_cast<size_t>(object->events.Count())));
  int32_t count = 0;
  object->events.ForEach([object, keys, &count](EventCell* cell) {
    if (cell->value->owner != object->objectIndex) keys[count++] = cell->key;
  });
  for (int32_t i = 0; i < count; ++i) object->events.Remove(keys[i]);
  KV_FREE(keys);
}

void Object_ResolveCollisionEvents(CObjectDef* object) {
  if (object == nullptr || (object->flags & OBJECT_FLAG_COLLISIONS_RESOLVED) != 0) return;
  if (object->parent != nullptr) Object_ResolveCollisionEvents(object->parent);

  g_CollisionPairs.count = 0;
  object->events.ForEach([](EventCell* cell) {
    if (Event_KeyType(cell->key) != EVENT_COLLISION) return;
    CObjectDef* other = Object_Get(Event_KeyNumber(cell->key));
    if (other != nullptr && other->children.Count() > 0) g_CollisionPairs.Push(cell->value, other);
  });
  const PairList& pairs = g_CollisionPairs;
  for (int32_t i = 0; i < pairs.count; ++i) PropagateToChildren(object, pairs.items[i].event, pairs.items[i].other);

  if (CObjectDef* parent = object->parent) {
    parent->events.ForEach([object](EventCell* cell) {
      if (Event_KeyType(cell->key) != EVENT_COLLISION || !Object_Exists(Event_KeyNumber(cell->key))) return;
      if (object->events.Find(cell->key) == nullptr) object->events.Insert(cell->key, cell->value);
    });
  }
  object->flags |= OBJECT_FLAG_COLLISIONS_RESOLVED;
}

void Object_FreeCollisionScratch() {
  KV_FREE(g_CollisionPairs.items);
  g_CollisionPairs = PairList{};
}
