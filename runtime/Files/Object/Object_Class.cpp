/*
 * Keeps a definition's instance lists, event map and name over its life. Adding or removing an
 * instance updates the object's own list, then climbs the parent pointers so that each ancestor's
 * list covers its descendants. An event lookup is a single map search that does not climb, so
 * inherited handlers must already be in the map; the owner index tells own handlers from shared
 * ones.
 */
#include "runtime/Files/Object/Object_Class.h"

#include <algorithm>
#include <cstring>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Platform/MemoryManager.h"

CObjectDef::CObjectDef(int32_t index) : objectIndex(index) {
  children.Init(4);
  events.Init(8);
}

CObjectDef::~CObjectDef() {
  KV_FREE(name);
  ownInstances.Clear();
  allInstances.Clear();
  // A handler of this object may sit under several keys (propagated collisions): free it once.
  if (events.Count() > 0) {
    // One slot per map entry is the most that can be owned.
    auto* owned = static_cast<CEvent**>(KV_ALLOC(sizeof(CEvent*) * static_cast<size_t>(events.Count())));
    int32_t count = 0;
    events.ForEach([this, owned, &count](HashMap<CEvent*, HashMapEventKey>::Cell* cell) {
      if (cell->value->owner == objectIndex) owned[count++] = cell->value;
    });
    // std::unique drops only neighbouring duplicates, so equal pointers must be brought together
    // first: entries A, B, A, A leave two deletes.
    std::sort(owned, owned + count);
    CEvent** end = std::unique(owned, owned + count);
    for (CEvent** at = owned; at != end; ++at) delete *at;
    KV_FREE(owned);
  }
  events.Free();
  children.Free();
  KV_FREE(physicsVertices);
}

const std::vector<CInstance*>& CObjectDef::AllInstancesInOrder() {
  // A rebuild refills the same vector, so iterators kept from an earlier call do not survive it.
  if (allInOrderVersion != allInstances.Version()) {
    allInOrder.clear();
    for (auto* node = allInstances.First(); node != nullptr; node = node->newer) allInOrder.push_back(node->item);
    allInOrderVersion = allInstances.Version();
  }
  return allInOrder;
}

void Object_AddInstance(CObjectDef* object, CInstance* instance) {
  if (object == nullptr) return;
  object->ownInstances.Add(instance);
  // Ancestors' bits stay as they are, since runningAlarms speaks for ownInstances only.
  object->runningAlarms |= instance->RunningAlarms();
  for (CObjectDef* at = object; at != nullptr; at = at->parent) at->allInstances.Add(instance);
}

void Object_RemoveInstance(CObjectDef* object, CInstance* instance) {
  if (object == nullptr) return;
  object->ownInstances.Remove(instance);
  // Climbs the parent pointers as they stand now, so they must still be the ones the instance was
  // added under; otherwise a former ancestor keeps it listed.
  for (CObjectDef* at = object; at != nullptr; at = at->parent) at->allInstances.Remove(instance);
}

bool Object_IsAncestor(const CObjectDef* object, int32_t index) {
  if (object == nullptr) return false;
  for (const CObjectDef* at = object; at->parentIndex >= 0;) {
    // Compared before the lookup, so a parent index that names no object still matches.
    if (at->parentIndex == index) return true;
    // The parent pointer saves a table lookup where it names the parent index (a parent set past
    // the direct-link limit leaves it behind).
    const CObjectDef* up = at->parent;
    if (up == nullptr || up->objectIndex != at->parentIndex) up = Object_Get(at->parentIndex);
    if (up == nullptr) return false;
    at = up;
  }
  return false;
}

CEvent* Object_FindEvent(const CObjectDef* object, int32_t type, int32_t number) {
  if (object == nullptr) return nullptr;
  auto* cell = object->events.Find(Event_Key(type, number));
  return cell != nullptr ? cell->value : nullptr;
}

bool Object_HasEvent(const CObjectDef* object, int32_t type, int32_t number) {
  return object != nullptr && object->events.Find(Event_Key(type, number)) != nullptr;
}

CEvent* Object_FindOwnEvent(const CObjectDef* object, int32_t type, int32_t number) {
  CEvent* event = Object_FindEvent(object, type, number);
  // A found event implies a non-null object, so objectIndex can be read here.
  return event != nullptr && event->owner == object->objectIndex ? event : nullptr;
}

void Object_TrackInIndex(CObjectDef* object) {
  if (object == nullptr || (object->flags & (OBJECT_FLAG_COLLISION | OBJECT_FLAG_TRACKED)) != 0) return;
  object->flags |= OBJECT_FLAG_TRACKED;
  object->children.ForEach([](HashMap<CObjectDef*, HashMapIntKey>::Cell* cell) { Object_TrackInIndex(cell->value); });
}

void Object_SetName(CObjectDef* object, const char* name) {
  if (object == nullptr) return;
  Object_NamesChanged();
  KV_FREE(object->name);
  object->name = nullptr;
  if (name == nullptr || name[0] == 0) return;
  // Counts the terminator: a three-letter name takes four bytes.
  size_t length = std::strlen(name) + 1;
  object->name = static_cast<char*>(KV_ALLOC(length));
  std::memcpy(object->name, name, length);
}
