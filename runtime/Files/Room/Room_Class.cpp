// Construction, Clear and destruction of a room, its small id sets, and the record lists.
#include <cstring>

#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Room/RoomPersistence.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/MemoryManager.h"

RoomHooks g_RoomHooks;

namespace {

// A set kept as an array: appended unless present, capacity doubling from 1.
template <typename T>
T* AddToSet(T*& items, int32_t& count, int32_t& capacity, T id) {
  // An id already present returns its existing slot. The returned pointer is valid only until the
  // array next grows, since reallocation may move it.
  for (int32_t i = 0; i < count; ++i) {
    if (items[i] == id) return &items[i];
  }
  if (count == capacity) {
    // Capacity goes 1, 2, 4, 8, so the fifth id enlarges the array from 4 to 8 slots.
    capacity = capacity == 0 ? 1 : capacity * 2;
    items = static_cast<T*>(KV_REALLOC(items, sizeof(T) * static_cast<size_t>(capacity)));
  }
  items[count] = id;
  return &items[count++];
}

template <typename T>
void RemoveFromSet(T* items, int32_t& count, T id) {
  for (int32_t i = 0; i < count; ++i) {
    if (items[i] != id) continue;
    // The last item fills the gap, so order is not kept: removing 5 from {5, 7, 9} leaves {9, 7}.
    // An id that is absent changes nothing.
    items[i] = items[--count];
    return;
  }
}

// The view defaults of Clear; the surface id stays, and so does the camera id before version 2.
void ClearView(RoomView* view) {
  // Saved first because the assignment below resets every field of the view.
  const int32_t surfaceId = view->surfaceId;
  const int32_t cameraId = view->cameraId;
  *view = RoomView{};
  view->viewWidth = 640.0f;
  view->viewHeight = 480.0f;
  view->portWidth = 640;
  view->portHeight = 480;
  view->borderX = 32;
  view->borderY = 32;
  view->speedX = -1;
  view->speedY = -1;
  view->followedObject = -1;
  view->surfaceId = surfaceId;
  view->cameraId = LayoutGeneration2 ? -1 : cameraId;
}

// Clean Up for an instance that is leaving with its room (not when it was destroyed already).
void CleanUpLeaving(CInstance* instance) {
  // Set before the event, so code that runs in it already sees the instance as being destroyed.
  instance->instanceFlags |= INSTANCE_DESTROY_BEGUN;
  Event_PerformOnInstance(instance, instance, EVENT_CLEANUP, 0);
}

}  // namespace

CRoom::CRoom() {
  // The backgrounds and views must exist before Clear, because ResetSettings writes through each
  // of these pointers.
  for (RoomBackground*& background : backgrounds) background = new RoomBackground();
  for (RoomView*& view : views) view = new RoomView();
  Clear();
}

CRoom::~CRoom() {
  CRoom* const previous = Run_CurrentRoom;
  // Clean Up events run with the dying room as the current one; the previous room is put back once
  // they are done.
  Run_CurrentRoom = this;
  if (LayoutGeneration2) {
    for (CInstance* at = activeFirst; at != nullptr;) {
      // The next link is taken before the event, so the walk does not read this instance after its
      // code has run.
      CInstance* next = at->roomNext;
      if ((at->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_PERSISTENT)) == 0) {
        CleanUpLeaving(at);
      }
      at = next;
    }
    for (CInstance* at = deactivatedFirst; at != nullptr;) {
      CInstance* next = at->roomNext;
      if ((at->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_PERSISTENT)) == 0) CleanUpLeaving(at);
      at = next;
    }
    // Comes after the events and before Clear, which removes the instances still on the room's
    // lists.
    Room_TakeCarriedInstancesOff(this);
  }
  // The events ran in this room; the rest must not leave it as the running room, so that the
  // spatial tree Clear rebuilds comes from the room that really runs (none when it was this).
  Run_CurrentRoom = previous == this ? nullptr : previous;
  FreeRecordLists();
  KV_FREE(caption);
  caption = nullptr;
  KV_FREE(creationCodeText);
  creationCodeText = nullptr;
  // Must precede the deletes below: Clear resets the backgrounds and views in place and would
  // otherwise write through null pointers.
  Clear();
  for (RoomBackground*& background : backgrounds) {
    delete background;
    background = nullptr;
  }
  for (RoomView*& view : views) {
    delete view;
    view = nullptr;
  }
  if (physicsWorld != nullptr && g_RoomHooks.deletePhysicsWorld != nullptr) g_RoomHooks.deletePhysicsWorld(physicsWorld);
  physicsWorld = nullptr;
  KV_FREE(name);
  name = nullptr;
  KV_FREE(sequenceElementIds);
  KV_FREE(effectLayerIds);
  sequenceElementIds = nullptr;
  effectLayerIds = nullptr;
}

void CRoom::FreeRecordLists() {
  // Owning the record implies owning both lists; a list can also be owned alone while the record
  // is borrowed. One free releases a copied list with its entries, which share its block.
  if (ownsRecord || ownsRecordInstances) KV_FREE(recordInstances);
  if (ownsRecord || ownsRecordTiles) KV_FREE(recordTiles);
  if (ownsRecord) {
    KV_FREE(record);
    record = nullptr;
  }
  // Pointers to borrowed lists are dropped without a free.
  recordInstances = nullptr;
  recordTiles = nullptr;
  ownsRecordInstances = false;
  ownsRecordTiles = false;
}

// Each freed pointer is set to null, so this can run again on the same room, as it does when Clear
// is called from the constructor and later from the destructor.
void CRoom::ResetSettings() {
  lastTileIndex = -1;
  KV_FREE(caption);
  caption = nullptr;
  speed = 30;
  width = 640;
  height = 480;
  persistent = false;
  backgroundColour = 0xC0C0C0;
  showBackgroundColour = true;
  for (RoomBackground* background : backgrounds) *background = RoomBackground{};
  viewsEnabled = false;
  clearViewBackground = false;
  clearDisplayBuffer = false;
  for (RoomView* view : views) ClearView(view);
  KV_FREE(creationCodeText);
  creationCodeText = nullptr;
  creationCode = nullptr;
  physicsWorldEnabled = false;
  // A borrowed record is only forgotten. An owned one stays, because FreeRecordLists still needs
  // the pointer to free it.
  record = ownsRecord ? record : nullptr;
}

void CRoom::Clear() {
  ResetSettings();
  RemoveAllInstances();
  RemoveAllDeactivated();
  deactivatedDeleteMode = 1;
  KV_FREE(createdIds);
  createdIds = nullptr;
  createdIdCount = 0;
  KV_FREE(tiles);
  tiles = nullptr;
  tileCount = 0;
  tileCapacity = 0;
  if (g_RoomHooks.clearLayers != nullptr) g_RoomHooks.clearLayers(this);
  // Only the count is reset; the array and its capacity stay for reuse until the destructor frees
  // them.
  sequenceElementCount = 0;
  // The tree is rebuilt from the running room (empty when none runs).
  InstanceTree_Rebuild(false);
}

int32_t* CRoom::AddEffectLayer(int32_t id) {
  return AddToSet(effectLayerIds, effectLayerCount, effectLayerCapacity, id);
}

void CRoom::RemoveEffectLayer(int32_t id) { RemoveFromSet(effectLayerIds, effectLayerCount, id); }

void CRoom::AddSequenceElement(uint32_t id) {
  AddToSet(sequenceElementIds, sequenceElementCount, sequenceElementCapacity, id);
}

void CRoom::RemoveSequenceElement(uint32_t id) {
  RemoveFromSet(sequenceElementIds, sequenceElementCount, id);
}

void CRoom::AppendCreatedId(int32_t id) {
  // Grows by one slot per call and, unlike the sets above, keeps duplicates and the order of
  // creation.
  createdIds = static_cast<int32_t*>(KV_REALLOC(createdIds, sizeof(int32_t) * static_cast<size_t>(createdIdCount + 1)));
  createdIds[createdIdCount++] = id;
}

RoomRecordList* RoomRecordList_Create(int64_t count) {
  // The struct already contains one pointer slot, so only slots - 1 are added. A count of 3
  // allocates the struct plus 2 pointers, and a count of 0 still has its single slot. The cleared
  // block makes the pointers start as null.
  const size_t slots = count > 0 ? static_cast<size_t>(count) : 1;
  auto* list = static_cast<RoomRecordList*>(KV_ALLOC_CLEAR(sizeof(RoomRecordList) + sizeof(uint8_t*) * (slots - 1)));
  list->count = count;
  return list;
}

RoomRecordList* RoomRecordList_Copy(const RoomRecordList* source, int64_t extra) {
  // A null source counts as empty, so the result then holds just the `extra` zeroed entries.
  const int64_t kept = RoomRecordList_Count(source);
  const int64_t count = kept + extra;
  const size_t slots = count > 0 ? static_cast<size_t>(count) : 1;
  // The entries start right after the pointers. With 8-byte pointers, 2 kept and 1 extra give a
  // head of 32 bytes and a block of 32 + 144 = 176, with entries at 32, 80 and 128.
  const size_t head = sizeof(RoomRecordList) + sizeof(uint8_t*) * (slots - 1);
  auto* list = static_cast<RoomRecordList*>(KV_ALLOC_CLEAR(head + ROOM_RECORD_ENTRY_SIZE * static_cast<size_t>(count)));
  list->count = count;
  uint8_t* storage = reinterpret_cast<uint8_t*>(list) + head;
  for (int64_t i = 0; i < count; ++i) {
    // Each pointer refers into the new block, not to the source's entries, so changing a copied
    // entry leaves the source untouched.
    list->entries[i] = storage + ROOM_RECORD_ENTRY_SIZE * static_cast<size_t>(i);
    if (i < kept) std::memcpy(list->entries[i], source->entries[i], ROOM_RECORD_ENTRY_SIZE);
  }
  return list;
}
