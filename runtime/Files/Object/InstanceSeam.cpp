#include "runtime/Files/Object/InstanceSeam.h"

#include <cstring>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Platform/PointerList.h"

struct CRoom {
  CInstance* activeFirst = nullptr;
  CInstance* activeLast = nullptr;
  CInstance* deactivatedFirst = nullptr;
  CInstance* deactivatedLast = nullptr;
};

CRoom* Run_CurrentRoom = nullptr;

namespace {

constexpr int32_t kMaxObjects = 64;

struct ObjectRecord {
  bool exists = false;
  char name[64] = {};
  int32_t parent = -1;
  PointerList<CInstance>* instances = nullptr;  // own and descendants', oldest first
};

struct World {
  CRoom room;
  ObjectRecord objects[kMaxObjects];
  PointerList<CInstance>* objectChanges = nullptr;
  PointerList<CInstance>* activations = nullptr;
};

World* g_World = nullptr;  // made on first use, never destroyed by a static destructor

World& TheWorld() {
  if (g_World == nullptr) {
    g_World = new World();
    g_World->objectChanges = new PointerList<CInstance>();
    g_World->activations = new PointerList<CInstance>();
  }
  return *g_World;
}

ObjectRecord* FindObject(int32_t index) {
  if (index < 0 || index >= kMaxObjects) return nullptr;
  ObjectRecord& record = TheWorld().objects[index];
  return record.exists ? &record : nullptr;
}

// True when the instance's object is `objectIndex` or descends from it.
bool IsOfObject(const CInstance* instance, int32_t objectIndex) {
  int32_t index = instance->object_index;
  for (int32_t depth = 0; depth < kMaxObjects && index >= 0; ++depth) {
    if (index == objectIndex) return true;
    ObjectRecord* record = FindObject(index);
    if (record == nullptr) return false;
    index = record->parent;
  }
  return false;
}

void Unlink(CInstance* instance, CInstance*& first, CInstance*& last) {
  if (instance->roomPrevious) instance->roomPrevious->roomNext = instance->roomNext;
  else if (first == instance) first = instance->roomNext;
  if (instance->roomNext) instance->roomNext->roomPrevious = instance->roomPrevious;
  else if (last == instance) last = instance->roomPrevious;
  instance->roomNext = instance->roomPrevious = nullptr;
}

void Append(CInstance* instance, CInstance*& first, CInstance*& last) {
  instance->roomPrevious = last;
  instance->roomNext = nullptr;
  if (last) last->roomNext = instance;
  else first = instance;
  last = instance;
}

CInstance* FindInList(CInstance* first, int32_t id) {
  for (CInstance* at = first; at != nullptr; at = at->roomNext) {
    if (at->id == id) return at;
  }
  return nullptr;
}

}  // namespace

CInstance* Instance_FindById(int32_t id) {
  if (id < 0 || g_World == nullptr) return nullptr;
  CInstance* found = FindInList(g_World->room.activeFirst, id);
  return found != nullptr ? found : FindInList(g_World->room.deactivatedFirst, id);
}

const char* Object_GetName(int32_t objectIndex) {
  ObjectRecord* record = FindObject(objectIndex);
  return record != nullptr ? record->name : "<undefined>";
}

bool Object_Exists(int32_t objectIndex) { return FindObject(objectIndex) != nullptr; }

void InstanceIterator::Begin(int32_t targetNumber, KVObjectBase* self, KVObjectBase* other,
                             bool deactivatedToo) {
  *this = InstanceIterator{};
  target = targetNumber;
  includeDeactivated = deactivatedToo;
  switch (targetNumber) {
    case -1:
      single = self;
      stage = STAGE_SINGLE;
      return;
    case -2:
      single = other;
      stage = STAGE_SINGLE;
      return;
    case -3:
      stage = STAGE_ROOM;
      roomCursor = Run_CurrentRoom != nullptr ? Run_CurrentRoom->activeFirst : nullptr;
      return;
    case -5:
      single = g_GlobalObject;
      stage = STAGE_SINGLE;
      return;
    default:
      break;
  }
  if (targetNumber < 0) return;  // names nothing
  if (targetNumber >= INSTANCE_ID_BASE) {
    single = Instance_FindById(targetNumber);
    stage = STAGE_SINGLE;
    return;
  }
  ObjectRecord* record = FindObject(targetNumber);
  if (record == nullptr) return;
  objectIndex = targetNumber;
  stage = record->instances->Count() > 0 ? STAGE_OBJECT_LIST : STAGE_OBJECT_CHANGES;
}

KVObjectBase* InstanceIterator::Current() {
  World& world = TheWorld();
  for (;;) {
    switch (stage) {
      case STAGE_SINGLE:
        if (single == nullptr) stage = STAGE_DONE;
        return single;
      case STAGE_ROOM:
        if (roomCursor == nullptr) stage = STAGE_DONE;
        return roomCursor;
      case STAGE_OBJECT_LIST: {
        PointerList<CInstance>* list = world.objects[objectIndex].instances;
        if (node < list->Count()) return (*list)[node];
        stage = STAGE_OBJECT_CHANGES;
        index = 0;
        continue;
      }
      case STAGE_OBJECT_CHANGES:
      case STAGE_ACTIVATIONS: {
        PointerList<CInstance>* list = stage == STAGE_OBJECT_CHANGES ? world.objectChanges : world.activations;
        for (; index < list->Count(); ++index) {
          CInstance* instance = (*list)[index];
          bool queued = stage == STAGE_OBJECT_CHANGES ||
                        (instance->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) != 0;
          if (queued && IsOfObject(instance, objectIndex)) return instance;
        }
        index = 0;
        if (stage == STAGE_OBJECT_CHANGES) {
          stage = STAGE_ACTIVATIONS;
          continue;
        }
        if (includeDeactivated && Run_CurrentRoom != nullptr) {
          stage = STAGE_DEACTIVATED;
          deactivatedCursor = Run_CurrentRoom->deactivatedFirst;
          continue;
        }
        stage = STAGE_DONE;
        return nullptr;
      }
      case STAGE_DEACTIVATED:
        while (deactivatedCursor != nullptr && !IsOfObject(deactivatedCursor, objectIndex)) {
          deactivatedCursor = deactivatedCursor->roomNext;
        }
        if (deactivatedCursor == nullptr) stage = STAGE_DONE;
        return deactivatedCursor;
      default:
        return nullptr;
    }
  }
}

void InstanceIterator::Next() {
  switch (stage) {
    case STAGE_SINGLE:
      single = nullptr;
      break;
    case STAGE_ROOM:
      if (roomCursor != nullptr) roomCursor = roomCursor->roomNext;
      break;
    case STAGE_OBJECT_LIST:
      ++node;
      break;
    case STAGE_OBJECT_CHANGES:
    case STAGE_ACTIVATIONS:
      ++index;
      break;
    case STAGE_DEACTIVATED:
      if (deactivatedCursor != nullptr) deactivatedCursor = deactivatedCursor->roomNext;
      break;
    default:
      break;
  }
}

void InstanceSeam_Reset() {
  World& world = TheWorld();
  for (ObjectRecord& record : world.objects) {
    delete record.instances;
    record = ObjectRecord{};
  }
  world.objectChanges->Clear();
  world.activations->Clear();
  world.room = CRoom{};
  Run_CurrentRoom = nullptr;
}

void InstanceSeam_DefineObject(int32_t index, const char* name, int32_t parent) {
  if (index < 0 || index >= kMaxObjects) return;
  ObjectRecord& record = TheWorld().objects[index];
  record.exists = true;
  std::strncpy(record.name, name != nullptr ? name : "", sizeof record.name - 1);
  record.parent = parent;
  if (record.instances == nullptr) record.instances = new PointerList<CInstance>();
}

void InstanceSeam_StartRoom() { Run_CurrentRoom = &TheWorld().room; }

void InstanceSeam_AddToRoom(CInstance* instance) {
  World& world = TheWorld();
  Append(instance, world.room.activeFirst, world.room.activeLast);
  for (int32_t index = instance->object_index, depth = 0; depth < kMaxObjects; ++depth) {
    ObjectRecord* record = FindObject(index);
    if (record == nullptr) break;
    record->instances->Add(instance);
    index = record->parent;
  }
}

// A deactivated instance leaves its object's lists; the frame relinks it when it comes back.
void InstanceSeam_Deactivate(CInstance* instance) {
  World& world = TheWorld();
  for (int32_t index = instance->object_index, depth = 0; depth < kMaxObjects; ++depth) {
    ObjectRecord* record = FindObject(index);
    if (record == nullptr) break;
    record->instances->Remove(instance);
    index = record->parent;
  }
  Unlink(instance, world.room.activeFirst, world.room.activeLast);
  Append(instance, world.room.deactivatedFirst, world.room.deactivatedLast);
  instance->instanceFlags |= INSTANCE_DEACTIVATED | INSTANCE_IN_DEACTIVATED_LIST;
}

void InstanceSeam_QueueObjectChange(CInstance* instance, int32_t objectIndex) {
  TheWorld().objectChanges->AddUnique(instance);
  instance->instanceFlags |= INSTANCE_OBJECT_CHANGE_PENDING;
  instance->object_index = objectIndex;
}

void InstanceSeam_QueueActivation(CInstance* instance) {
  TheWorld().activations->AddUnique(instance);
  instance->instanceFlags &= ~INSTANCE_DEACTIVATED;
}
