#include "runtime/Files/Object/Object_Main.h"

#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/NameKey.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"

ChainedHashMap<CObjectDef>* g_ObjectTable = nullptr;
int32_t g_ObjectCount = 0;
int32_t g_InternalObjectIndex = -1;
bool g_ManagedObjectsExist = false;
bool g_ObjectSpriteTagSeen = false;

namespace {

// Name -> index of the definitions, for the look-ups a game makes by name every frame
// (asset_get_index). Keys are the definitions' own name strings; the index is made again on the
// first look-up after a definition is named, added or removed, or the table made anew, so no key
// is read after its string has gone. A name two definitions share finds the first the table walks.
HashMap<int32_t, HashMapNameKey> g_ObjectNames;
uint64_t g_ObjectNamesChanges = 1;  // bumped by every change
uint64_t g_ObjectNamesIndexed = 0;  // the changes the index was made after
int32_t g_ObjectNamesCount = -1;    // and the table's count then

void IndexObjectNames() {
  g_ObjectNames.Clear();
  for (auto entry : *g_ObjectTable) {
    const char* name = entry.value->name;
    if (name == nullptr) continue;
    bool inserted = false;
    g_ObjectNames.FindOrInsertHashed(name, entry.key, HashMapNameKey::Hash(name), &inserted);
  }
  g_ObjectNamesIndexed = g_ObjectNamesChanges;
  g_ObjectNamesCount = g_ObjectTable->Count();
}

// The object table's names reach the value core with the instance code's hooks.
[[maybe_unused]] const bool g_CoreHooksFilled = (Instance_FillCoreHooks(), true);

using EventCell = HashMap<CEvent*, HashMapEventKey>::Cell;

// Removes from the object's map every entry whose handler the given owner defines.
void DropEventsOwnedBy(CObjectDef* object, int32_t owner) {
  if (object->events.Count() == 0) return;
  auto* keys = static_cast<int64_t*>(KV_ALLOC(sizeof(int64_t) * static_cast<size_t>(object->events.Count())));
  int32_t count = 0;
  object->events.ForEach([owner, keys, &count](EventCell* cell) {
    if (cell->value->owner == owner) keys[count++] = cell->key;
  });
  for (int32_t i = 0; i < count; ++i) object->events.Remove(keys[i]);
  KV_FREE(keys);
}

// True when walking the parent indices from the object comes back to an object already passed.
bool ParentChainLoops(const CObjectDef* object) {
  int32_t steps = 0;
  for (int32_t at = object->parentIndex; at >= 0; ++steps) {
    if (at == object->objectIndex || steps > g_ObjectTable->Count()) return true;
    const CObjectDef* ancestor = g_ObjectTable->Find(at);
    if (ancestor == nullptr) return false;
    at = ancestor->parentIndex;
  }
  return false;
}

CObjectDef* NewInternalDefinition(int32_t index) {
  auto* object = new CObjectDef(index);
  char name[48];
  std::snprintf(name, sizeof name, "__KVInternalObject__%d", index);
  Object_SetName(object, name);
  return object;
}

}  // namespace

void Object_NamesChanged() { ++g_ObjectNamesChanges; }

void ObjectTable_Create() {
  if (g_ObjectTable != nullptr) ObjectTable_Free();
  Object_NamesChanged();
  g_ObjectCount = 0;
  g_ObjectTable = ChainedHashMap<CObjectDef>::Create(OBJECT_TABLE_BUCKETS);
}

bool ObjectTable_Resolve(int32_t* cyclicObject) {
  if (g_ObjectTable == nullptr) return true;
  for (auto entry : *g_ObjectTable) {
    if (ParentChainLoops(entry.value)) {
      if (cyclicObject != nullptr) *cyclicObject = entry.key;
      return false;
    }
  }
  for (auto entry : *g_ObjectTable) {
    CObjectDef* object = entry.value;
    if (object->parentIndex < 0 || object->parentIndex >= OBJECT_INDEX_LIMIT) continue;
    CObjectDef* parent = g_ObjectTable->Find(object->parentIndex);
    if (parent == nullptr) continue;
    object->parent = parent;
    parent->children.Insert(object->objectIndex, object);
  }
  const int64_t start = Timing_Time();
  for (auto entry : *g_ObjectTable) Object_InheritEvents(entry.value);
  for (auto entry : *g_ObjectTable) Object_ResolveCollisionEvents(entry.value);
  if (g_DebugConsole) {
    g_DebugConsole->Output("Collision Event time(microsecs)=%ld\n", static_cast<long>(Timing_Time() - start));
  }
  return true;
}

void ObjectTable_AddInternalObject() {
  g_InternalObjectIndex = g_ObjectCount;
  g_ObjectTable->Insert(g_InternalObjectIndex, NewInternalDefinition(g_InternalObjectIndex));
  ++g_ObjectCount;
}

void ObjectTable_Free() {
  Object_NamesChanged();
  g_ObjectNames.Free();
  if (g_ObjectTable != nullptr) {
    // Shared handlers leave every map first, so each definition frees only events it owns.
    for (auto entry : *g_ObjectTable) Object_RemoveInheritedEvents(entry.value);
    g_ObjectTable->Clear(ChainedHashMap<CObjectDef>::kDeleteValues);
    delete g_ObjectTable;
    g_ObjectTable = nullptr;
  }
  Object_FreeCollisionScratch();
  g_InternalObjectIndex = -1;
  g_ObjectCount = 0;
  g_ManagedObjectsExist = false;
  g_ObjectSpriteTagSeen = false;
}

bool Object_Prepare() {
  if (g_DebugConsole) g_DebugConsole->Output("Preparing %d objects:\n", g_ObjectCount);
  return true;
}

CObjectDef* Object_Get(int32_t index) { return g_ObjectTable != nullptr ? g_ObjectTable->Find(index) : nullptr; }

bool Object_Exists(int32_t index) { return Object_Get(index) != nullptr; }

const char* Object_GetName(int32_t index) {
  CObjectDef* object = Object_Get(index);
  return object != nullptr && object->name != nullptr ? object->name : "<undefined>";
}

int32_t Object_FindByName(const char* name) {
  if (g_ObjectTable == nullptr || name == nullptr) return -1;
  if (g_ObjectNamesIndexed != g_ObjectNamesChanges || g_ObjectNamesCount != g_ObjectTable->Count()) IndexObjectNames();
  const auto* cell = g_ObjectNames.Find(name);
  return cell != nullptr ? cell->value : -1;
}

int32_t Object_Add() {
  if (g_ObjectTable == nullptr) g_ObjectTable = ChainedHashMap<CObjectDef>::Create(OBJECT_TABLE_BUCKETS);
  int32_t index = g_ObjectCount++;
  g_ObjectTable->Insert(index, NewInternalDefinition(index));
  return index;
}

void Object_Delete(int32_t index) {
  CObjectDef* object = Object_Get(index);
  if (object == nullptr) return;
  g_ObjectTable->Remove(index);
  Object_NamesChanged();
  // No other definition may keep a pointer into the freed one: its handlers, its place among
  // its parent's children, or the parent pointer of its children (their index stays as read).
  for (auto entry : *g_ObjectTable) {
    CObjectDef* other = entry.value;
    DropEventsOwnedBy(other, index);
    if (other->parent == object) other->parent = nullptr;
  }
  if (object->parent != nullptr) object->parent->children.Remove(index);
  Object_RemoveInheritedEvents(object);
  delete object;
}

void Object_ClearAllInstanceLists() {
  if (g_ObjectTable == nullptr) return;
  for (auto entry : *g_ObjectTable) {
    entry.value->ownInstances.Clear();
    entry.value->allInstances.Clear();
  }
}
