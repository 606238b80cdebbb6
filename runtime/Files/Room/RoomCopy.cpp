// Room copies: the running room built from its definition, room duplication and assignment, and
// the instance records that built-ins add to a definition.
#include <cstring>

#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Room/RoomPersistence.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Record code fields of instances added at run time: no code (the code table's index 0 may
// hold a real entry).
constexpr int32_t kNoCode = -1;

// Whole-struct assignment would overwrite the surface and camera ids that belong to the
// destination, so both are saved first and put back after it. With LayoutGeneration2 the
// destination then gets a camera of its own, cloned from the source's, or -1 when the source has
// none or the hook is not set.
void CopyView(RoomView* to, const RoomView& from) {
  const int32_t surfaceId = to->surfaceId;
  const int32_t cameraId = to->cameraId;
  *to = from;
  to->surfaceId = surfaceId;
  to->cameraId = cameraId;
  if (!LayoutGeneration2) return;
  to->cameraId = from.cameraId >= 0 && g_RoomHooks.cloneCamera != nullptr ? g_RoomHooks.cloneCamera(from.cameraId) : -1;
}

// The top byte is the alpha: 0xFF gives 1.0, 0x80 gives 128/255, about 0.502.
float AlphaOf(uint32_t colour) { return static_cast<float>(colour >> 24) / 255.0f; }

}  // namespace

// The source must be another room, because this room's texts are freed before the source's are
// copied. Plain settings go first, then physics world and layers, then the record, and instances
// last, since they are attached to what was copied before them.
void CRoom::CopyFrom(const CRoom* source, bool clearFirst, bool createInstances) {
  if (clearFirst) Clear();
  KV_FREE(caption);
  caption = Wad_CopyText(source->caption);
  width = source->width;
  height = source->height;
  speed = source->speed;
  persistent = source->persistent;
  backgroundColour = source->backgroundColour;
  showBackgroundColour = source->showBackgroundColour;
  KV_FREE(creationCodeText);
  creationCodeText = Wad_CopyText(source->creationCodeText);
  creationCode = source->creationCode;
  physicsWorldEnabled = source->physicsWorldEnabled;
  gravityX = source->gravityX;
  gravityY = source->gravityY;
  pixelsToMetres = source->pixelsToMetres;
  // The background objects of both rooms must already exist: their contents are copied and this
  // room's pointers stay as they are.
  for (int32_t i = 0; i < ROOM_BACKGROUND_COUNT; ++i) *backgrounds[i] = *source->backgrounds[i];
  viewsEnabled = source->viewsEnabled;
  clearViewBackground = source->clearViewBackground;
  clearDisplayBuffer = source->clearDisplayBuffer;
  for (int32_t i = 0; i < ROOM_VIEW_COUNT; ++i) CopyView(views[i], *source->views[i]);

  // A source without a world leaves this room's world untouched. Otherwise the old world is
  // released before its pointer is overwritten.
  if (source->physicsWorld != nullptr && g_RoomHooks.copyPhysicsWorld != nullptr) {
    if (physicsWorld != nullptr && g_RoomHooks.deletePhysicsWorld != nullptr) g_RoomHooks.deletePhysicsWorld(physicsWorld);
    physicsWorld = g_RoomHooks.copyPhysicsWorld(source->physicsWorld);
  }
  // Layers are copied before any instance is made, since addInstanceToElementLayer looks for the
  // layer that already holds an element for the instance's id.
  if (g_RoomHooks.copyLayers != nullptr) g_RoomHooks.copyLayers(this, source);

  CopyRecord(source);
  if (createInstances && source->record != nullptr) {
    CreateRecordInstances(source);
    CreateRecordTiles(source);
  } else if (!ownsRecord) {
    // A room that reads a borrowed record and builds nothing from it takes the source's tiles in
    // their present state. A room with its own record skips this and gets only the record lists.
    // The capacity equals the count, so the new array has no spare room.
    tileCount = source->tileCount;
    tileCapacity = source->tileCount;
    KV_FREE(tiles);
    tiles = nullptr;
    if (tileCount > 0) {
      tiles = static_cast<RoomTile*>(KV_ALLOC(sizeof(RoomTile) * static_cast<size_t>(tileCount)));
      std::memcpy(tiles, source->tiles, sizeof(RoomTile) * static_cast<size_t>(tileCount));
    }
  }
  // Runs whatever branch was taken above, so live instances of the source join those just built
  // from its record.
  CopyLiveInstances(source);
}

// The destination's ownsRecord decides between sharing and deep copying. A sharing room holds
// plain pointers into the source's data, so that data must outlive it.
void CRoom::CopyRecord(const CRoom* source) {
  if (!ownsRecord) {
    // A running copy reads its definition's record and lists.
    record = source->record;
    dataBase = source->dataBase;
    recordInstances = source->recordInstances;
    recordTiles = source->recordTiles;
    // These flags keep AddInstanceRecord and ClearInstanceRecords from freeing lists that belong
    // to the source.
    ownsRecordInstances = false;
    ownsRecordTiles = false;
    return;
  }
  KV_FREE(record);
  KV_FREE(recordInstances);
  KV_FREE(recordTiles);
  // Only the speed is carried over into the new cleared record, with 30 standing in when the
  // source has no record.
  record = static_cast<uint8_t*>(KV_ALLOC_CLEAR(ROOM_RECORD_SIZE));
  const int32_t recordSpeed = source->record != nullptr ? RoomRecord_I32(source->record, RoomRecordField::Speed) : 30;
  RoomRecord_SetI32(record, RoomRecordField::Speed, recordSpeed);
  dataBase = source->dataBase;
  // The second argument is the number of extra entries at the end: none here, one in
  // AddInstanceRecord.
  recordInstances = RoomRecordList_Copy(source->recordInstances, 0);
  recordTiles = RoomRecordList_Copy(source->recordTiles, 0);
  ownsRecordInstances = true;
  ownsRecordTiles = true;
}

void CRoom::CreateRecordInstances(const CRoom* source) {
  // CreateRecordTiles sizes its array and its loop by this count, so this method has to run before
  // it.
  tileCount = static_cast<int32_t>(RoomRecordList_Count(source->recordTiles));
  const int64_t count = RoomRecordList_Count(source->recordInstances);
  for (int64_t i = 0; i < count; ++i) {
    const uint8_t* entry = source->recordInstances->entries[i];
    namespace F = RoomInstanceField;
    const int32_t objectIndex = RoomRecord_I32(entry, F::Object);
    const int32_t id = RoomRecord_I32(entry, F::Id);
    // An instance carried over from the previous room is still alive under its id, so building its
    // record entry again would put two instances with one id into the game.
    if (objectIndex < 0 || Room_IsCarriedId(id)) continue;
    auto* instance = new CInstance(static_cast<float>(RoomRecord_I32(entry, F::X)),
                                   static_cast<float>(RoomRecord_I32(entry, F::Y)), id, objectIndex, true);
    instance->creationCode = Code_GetCode(RoomRecord_I32(entry, F::CreationCode));
    instance->preCreateCode = Code_GetCode(RoomRecord_I32(entry, F::PreCreateCode));
    instance->SetImageXScale(RoomRecord_F32(entry, F::XScale));
    instance->SetImageYScale(RoomRecord_F32(entry, F::YScale));
    instance->image_speed = RoomRecord_F32(entry, F::ImageSpeed);
    instance->image_index = static_cast<float>(RoomRecord_I32(entry, F::ImageIndex));
    // One record value holds both colour and alpha: 0x80FF8040 becomes blend 0xFF8040 and alpha
    // 0.502.
    const uint32_t colour = RoomRecord_U32(entry, F::Colour);
    instance->image_blend = colour & 0xFFFFFF;
    instance->image_alpha = AlphaOf(colour);
    instance->SetImageAngle(RoomRecord_F32(entry, F::Angle));
    instance->UpdateSimpleDrawFlag();
    if (g_RoomHooks.createPhysicsBody != nullptr) g_RoomHooks.createPhysicsBody(instance, this);
    if (g_RoomHooks.addInstanceToElementLayer != nullptr) g_RoomHooks.addInstanceToElementLayer(this, instance);
    if (GC_IsEnabled()) GC_AddToObjectContainer(instance);
    InsertActiveByDepth(instance);
    InstanceIdMap_Add(instance);
    InstanceTree_Add(instance);
    // Ids are appended in record order, which can differ from the active list, where the same
    // instances are sorted by depth.
    AppendCreatedId(id);
  }
}

void CRoom::CreateRecordTiles(const CRoom* source) {
  // The old array goes before the early return, so a record without tiles leaves a null array
  // rather than the previous tiles.
  KV_FREE(tiles);
  tiles = nullptr;
  tileCapacity = tileCount;
  if (tileCount <= 0) return;
  tiles = static_cast<RoomTile*>(KV_ALLOC(sizeof(RoomTile) * static_cast<size_t>(tileCount)));
  for (int32_t i = 0; i < tileCount; ++i) {
    const uint8_t* entry = source->recordTiles->entries[i];
    namespace F = RoomTileField;
    RoomTile& tile = tiles[i];
    // KV_ALLOC is not the clearing allocation, so members the record does not supply get their
    // defaults here.
    tile = RoomTile{};
    tile.x = static_cast<float>(RoomRecord_I32(entry, F::X));
    tile.y = static_cast<float>(RoomRecord_I32(entry, F::Y));
    tile.background = RoomRecord_I32(entry, F::Background);
    tile.sourceX = RoomRecord_I32(entry, F::SourceX);
    tile.sourceY = RoomRecord_I32(entry, F::SourceY);
    tile.width = RoomRecord_I32(entry, F::Width);
    tile.height = RoomRecord_I32(entry, F::Height);
    tile.depth = static_cast<float>(RoomRecord_I32(entry, F::Depth));
    tile.id = RoomRecord_I32(entry, F::Id);
    tile.xScale = RoomRecord_F32(entry, F::XScale);
    tile.yScale = RoomRecord_F32(entry, F::YScale);
    const uint32_t colour = RoomRecord_U32(entry, F::Colour);
    tile.blend = colour & 0xFFFFFF;
    tile.alpha = AlphaOf(colour);
    tile.visible = true;
  }
}

// Copies keep the ids of their sources. Walking front to back keeps the source's order among equal
// depths, because InsertActiveByDepth puts a newcomer behind those already there.
void CRoom::CopyLiveInstances(const CRoom* source) {
  for (const CInstance* at = source->activeFirst; at != nullptr; at = at->roomNext) {
    auto* copy = new CInstance(at->x, at->y, at->id, at->object_index, false);
    copy->CopyFrom(at, true);
    if (GC_IsEnabled()) GC_AddToObjectContainer(copy);
    InsertActiveByDepth(copy);
    InstanceIdMap_Add(copy);
  }
  for (const CInstance* at = source->deactivatedFirst; at != nullptr; at = at->roomNext) {
    auto* copy = new CInstance(at->x, at->y, at->id, at->object_index, false);
    copy->CopyFrom(at, false);
    if (GC_IsEnabled()) GC_AddToObjectContainer(copy);
    AppendDeactivated(copy);
    // UnlinkInstance chooses the list by this flag. Without it, a later removal would work on the
    // active list's ends and count.
    copy->instanceFlags |= INSTANCE_IN_DEACTIVATED_LIST;
    InstanceIdMap_Add(copy);
  }
}

int32_t CRoom::AddInstanceRecord(float x, float y, int32_t objectIndex) {
  // The list grows by being copied whole with one more entry, so the cost of a call rises with the
  // number of records. The old list is freed only when this room owns it; a shared one still
  // serves its definition.
  RoomRecordList* list = RoomRecordList_Copy(recordInstances, 1);
  if (ownsRecord || ownsRecordInstances) KV_FREE(recordInstances);
  recordInstances = list;
  ownsRecordInstances = true;
  uint8_t* entry = list->entries[list->count - 1];
  namespace F = RoomInstanceField;
  // Record ids come from the same counter as those of instances created during play, so the two do
  // not collide.
  const int32_t id = Room_TakeNextInstanceId();
  // Positions are stored as whole numbers, cut towards zero: 12.9 becomes 12 and -3.7 becomes -3.
  RoomRecord_SetI32(entry, F::X, static_cast<int32_t>(x));
  RoomRecord_SetI32(entry, F::Y, static_cast<int32_t>(y));
  RoomRecord_SetI32(entry, F::Object, objectIndex);
  RoomRecord_SetI32(entry, F::Id, id);
  RoomRecord_SetI32(entry, F::CreationCode, kNoCode);
  RoomRecord_SetF32(entry, F::XScale, 1.0f);
  RoomRecord_SetF32(entry, F::YScale, 1.0f);
  RoomRecord_SetF32(entry, F::ImageSpeed, 1.0f);
  RoomRecord_SetI32(entry, F::ImageIndex, 0);
  // Read back by CreateRecordInstances, this is blend 0xFFFFFF with alpha 1.0.
  RoomRecord_SetI32(entry, F::Colour, static_cast<int32_t>(0xFFFFFFFFu));
  RoomRecord_SetF32(entry, F::Angle, 0.0f);
  RoomRecord_SetI32(entry, F::PreCreateCode, kNoCode);
  return id;
}

void CRoom::ClearInstanceRecords() {
  // A borrowed list is only forgotten here, and its owner goes on using it.
  if (ownsRecord || ownsRecordInstances) KV_FREE(recordInstances);
  recordInstances = nullptr;
  ownsRecordInstances = false;
}
