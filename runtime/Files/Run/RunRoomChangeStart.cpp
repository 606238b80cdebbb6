// Entering a room: the stored copy of a persistent room that was visited, or a new copy of the
// room's definition with the instances of its record (made without events); then the carried
// persistent instances join, the record instances get their creation events, and Game Start
// (first start), the room's creation code and Room Start follow, each group settled before the
// next.
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScopedValue.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/GameActivationLists.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Room/RoomPersistence.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Run/RunPendingChanges.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

void RunCode(KVObjectBase* self, CCode* code) {
  if (code == nullptr) return;
  ScopedValue result;  // nobody reads it
  Code_Execute(self, self, code, result.Get(), 0);
}

// The room's creation code reads event_object -1, event_type -2 and event_number -1, and its
// errors name the room; the running event comes back afterwards, also when the code raises one.
class RoomCodeEventScope {
 public:
  RoomCodeEventScope() : saved_(g_EventState), errorContext_(ERROR_EVENT_ROOM_CREATION, -1, -1) {
    g_ErrorContext.roomIndex = g_CurrentRoomIndex;
    g_EventState.object = -1;
    g_EventState.type = -2;
    g_EventState.number = -1;
  }
  ~RoomCodeEventScope() {
    g_EventState.object = saved_.object;
    g_EventState.type = saved_.type;
    g_EventState.number = saved_.number;
  }
  RoomCodeEventScope(const RoomCodeEventScope&) = delete;
  RoomCodeEventScope& operator=(const RoomCodeEventScope&) = delete;

 private:
  EventDispatchState saved_;
  ErrorContextScope errorContext_;
};

void Settle(CRoom* room) {
  UpdateActiveLists();
  room->RemoveDead(false);
}

void RecreatePhysicsBody(CInstance* instance, CRoom* room) {
  if (g_RoomHooks.createPhysicsBody != nullptr) g_RoomHooks.createPhysicsBody(instance, room);
}

// The room at that index as it starts: the stored persistent copy taken up again, or a new one.
CRoom* EnterRoom(int32_t index, bool* isNew) {
  CRoom* room = Room_GetRunning(index);
  *isNew = room == nullptr;
  if (room != nullptr) {
    Run_CurrentRoom = room;
    for (CInstance* at = room->activeFirst; at != nullptr; at = at->roomNext) at->instanceFlags &= ~INSTANCE_IN_TREE;
    for (CInstance* at = room->deactivatedFirst; at != nullptr; at = at->roomNext) {
      at->instanceFlags &= ~INSTANCE_IN_TREE;
    }
    room->RestoreFromPersistent();
    return room;
  }
  room = new CRoom();
  Room_SetRunning(index, room);
  Run_CurrentRoom = room;
  room->CopyFrom(Room_Get(index), false, true);
  return room;
}

// The layer a carried instance goes to: its old layer's namesake here, else a new layer of that
// name at its depth; none when it was on no named layer.
void* TargetLayer(CRoom* room, const RoomCarriedInstance& carried) {
  if (carried.layerName == nullptr) return nullptr;
  void* layer = Layer_FindByName(room, carried.layerName);
  if (layer == nullptr && g_RunFrameHooks.createLayer != nullptr) {
    layer = g_RunFrameHooks.createLayer(room, carried.instance->depth, carried.layerName);
  }
  return layer;
}

void PlaceOnLayer(CRoom* room, CInstance* instance, void* layer) {
  instance->layerId = layer != nullptr && g_RunFrameHooks.layerId != nullptr ? g_RunFrameHooks.layerId(layer) : -1;
  if (g_RoomHooks.placeInstance != nullptr) g_RoomHooks.placeInstance(room, instance);
  if (layer != nullptr && g_RoomHooks.layerDepth != nullptr) instance->depth = g_RoomHooks.layerDepth(layer);
}

CInstance* FindActiveById(CRoom* room, int32_t id) {
  for (CInstance* at = room->activeFirst; at != nullptr; at = at->roomNext) {
    if (at->id == id) return at;
  }
  return nullptr;
}

// The carried instance is not needed once a stored copy took its state: it is freed as a room
// frees an instance.
void DropCarried(CInstance* carried) {
  carried->object = nullptr;  // already off every object list
  if (GC_IsEnabled()) {
    GC_RemoveFromObjectContainer(carried);
  } else {
    delete carried;
  }
}

void TakeOverCarried(CRoom* room, CInstance* stored, CInstance* carried, void* layer) {
  if (LayoutGeneration2) {
    stored->depth = carried->depth;
    if (g_RoomHooks.removeInstance != nullptr) g_RoomHooks.removeInstance(room, stored);
  }
  const int32_t id = stored->id;
  stored->CopyFrom(carried, false);
  stored->id = id;
  RecreatePhysicsBody(stored, room);
  stored->instanceFlags = (stored->instanceFlags & ~INSTANCE_ON_LAYER) | INSTANCE_SKIP_ROOM_CREATE;
  PlaceOnLayer(room, stored, layer);
  stored->instanceFlags &= ~INSTANCE_IN_TREE;
  DropCarried(carried);
}

void JoinCarried(CRoom* room, CInstance* carried, void* layer) {
  Object_AddInstance(carried->object, carried);
  carried->MarkBoxStale();
  if (g_RunFrameHooks.removeLayerElementOf != nullptr) g_RunFrameHooks.removeLayerElementOf(room, carried->id);
  RecreatePhysicsBody(carried, room);
  room->InsertActiveByDepth(carried);
  InstanceIdMap_Add(carried);
  carried->instanceFlags &= ~INSTANCE_ON_LAYER;
  PlaceOnLayer(room, carried, layer);
  carried->instanceFlags = (carried->instanceFlags & ~INSTANCE_IN_TREE) | INSTANCE_SKIP_ROOM_CREATE;
  Room_FlagActiveInstancesStale();
}

void TakeInCarried(CRoom* room) {
  for (int32_t i = 0; i < Room_CarriedCount(); ++i) {
    const RoomCarriedInstance& carried = Room_CarriedAt(i);
    void* layer = TargetLayer(room, carried);
    if (CInstance* stored = FindActiveById(room, carried.instance->id)) {
      TakeOverCarried(room, stored, carried.instance, layer);
    } else {
      JoinCarried(room, carried.instance, layer);
    }
  }
  Room_ClearCarried();
}

// Pre-Create, pre-creation code, Create and creation code for each instance of the record.
void CreateRecordInstances(CRoom* room) {
  for (int32_t i = 0; i < room->createdIdCount; ++i) {
    CInstance* instance = Instance_FindById(room->createdIds[i]);
    if (instance == nullptr) continue;
    if ((instance->instanceFlags & INSTANCE_SKIP_ROOM_CREATE) != 0) {
      instance->instanceFlags &= ~INSTANCE_SKIP_ROOM_CREATE;
      continue;
    }
    if ((instance->instanceFlags & INSTANCE_GONE) != 0) continue;
    PerformEvent(instance, instance, instance->object_index, EVENT_PRECREATE, 0);
    RunCode(instance, instance->preCreateCode);
    PerformEvent(instance, instance, instance->object_index, EVENT_CREATE, 0);
    RunCode(instance, instance->creationCode);
    instance->instanceFlags |= INSTANCE_CREATED;
  }
  KV_FREE(room->createdIds);
  room->createdIds = nullptr;
  room->createdIdCount = 0;
}

void PrepareRoomSystems(CRoom* room) {
  if (InstanceTree_Get() == nullptr) InstanceTree_Rebuild(true);
  if (LayoutGeneration2) {
    g_CameraManager.BeginRoom();
    if (g_RunFrameHooks.buildLayerElements != nullptr) g_RunFrameHooks.buildLayerElements(room);
    if (g_RunFrameHooks.particlesRestoreRoomLayers != nullptr) g_RunFrameHooks.particlesRestoreRoomLayers();
  }
  if (g_RunFrameHooks.applyWindowSize != nullptr) g_RunFrameHooks.applyWindowSize(room);
}

}  // namespace

void Run_StartRoom(int32_t index, bool firstStart) {
  g_PendingRoom = kRoomChangeNone;
  if (firstStart) IO_Clear();
  if (g_RunFrameHooks.effectClear != nullptr) g_RunFrameHooks.effectClear();
  g_CurrentRoomIndex = index;
  bool isNew = false;
  CRoom* room = EnterRoom(index, &isNew);
  PrepareRoomSystems(room);
  TakeInCarried(room);
  if (isNew) CreateRecordInstances(room);
  Settle(room);
  if (firstStart) {
    Event_PerformAll(EVENT_OTHER, EVENT_OTHER_GAME_START);
    Settle(room);
  }
  if (isNew && room->creationCode != nullptr) {
    RoomCodeEventScope scope;
    RunCode(Struct_Create(), room->creationCode);
  }
  Event_PerformAll(EVENT_OTHER, EVENT_OTHER_ROOM_START);
  if (g_RunFrameHooks.effectsHostEvent != nullptr) g_RunFrameHooks.effectsHostEvent(room, "room_start");
  Settle(room);
}
