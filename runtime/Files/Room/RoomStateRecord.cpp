// One room's state record: settings, 8 backgrounds, views, tiles, layers, active and deactivated
// instances, in the order the record lists them.
#include "runtime/Files/Room/RoomStateRecord.h"

#include "runtime/Files/Buffer/BufferValue.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Room/RoomStateRecordIO.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The hook table holds plain function pointers, so these two wrappers adapt the member functions
// SaveState and LoadState to it.
void SaveInstanceRecord(CInstance* instance, IBuffer* buffer) { instance->SaveState(buffer); }
bool LoadInstanceRecord(CInstance* instance, IBuffer* buffer, bool registerInstance) {
  return instance->LoadState(buffer, registerInstance);
}

// Counts the fields SaveTile writes: 14 values of 4 bytes, 56 in all. LoadTiles tests the tile
// count against it, so with 100 bytes left a count of 2 (112 bytes) is refused. A field added to
// the record must be added here too.
constexpr int32_t kTileRecordBytes = 14 * 4;
// The smallest layer record: id, an empty name, seven values, two scripts, effect, shader and
// four empty element groups.
constexpr int32_t kLayerRecordMinBytes = 4 + 1 + 7 * 4 + 2 * 4 + 4 + 4 + 4 * 4;
// An instance record holds at least one value.
constexpr int32_t kInstanceRecordMinBytes = 4;

// Positions held as floats are written as int32 truncated toward zero (saturated, so a value
// beyond the range stays defined).
int32_t Truncate(float value) {
  // The range test is done in 64 bits, before the narrowing cast: 12.9 gives 12, -12.9 gives -12,
  // and 3e9 gives 2147483647.
  const int64_t whole = Buffer_TruncateReal(value);
  return whole > INT32_MAX ? INT32_MAX : (whole < INT32_MIN ? INT32_MIN : int32_t(whole));
}

// Writes 13 untagged values. LoadBackground must read them in exactly this order and with these
// types, because nothing in the record identifies a field.
void SaveBackground(StateWriter& out, const RoomBackground& b) {
  out.Flag(b.visible);
  out.Flag(b.foreground);
  out.Int(b.index);
  out.Float(b.x);
  out.Float(b.y);
  out.Flag(b.tileX);
  out.Flag(b.tileY);
  out.Float(b.speedX);
  out.Float(b.speedY);
  out.Float(b.xScale);
  out.Float(b.yScale);
  out.Int(int32_t(b.blend));
  out.Float(b.alpha);
}

bool LoadBackground(StateReader& in, RoomBackground* b) {
  // The colour travels as a signed value with the same bits: 0xFFFFFFFF is written as -1 and the
  // cast below turns it back. Starting at 0 keeps the assignment defined when the read stops
  // before the colour.
  int32_t blend = 0;
  // The chain stops at the first value that fails, so the fields after it keep what they held
  // before the call.
  const bool read = in.Flag(&b->visible) && in.Flag(&b->foreground) && in.Int(&b->index) &&
                    in.Float(&b->x) && in.Float(&b->y) && in.Flag(&b->tileX) &&
                    in.Flag(&b->tileY) && in.Float(&b->speedX) && in.Float(&b->speedY) &&
                    in.Float(&b->xScale) && in.Float(&b->yScale) && in.Int(&blend) &&
                    in.Float(&b->alpha);
  b->blend = uint32_t(blend);
  return read;
}

// Writes 17 values in the order LoadView expects. The view rectangle loses its fraction here: a
// viewX of 10.75 comes back as 10.0. The angle keeps its float form.
void SaveView(StateWriter& out, const RoomView& v) {
  out.Flag(v.visible);
  out.Int(Truncate(v.viewX));
  out.Int(Truncate(v.viewY));
  out.Int(Truncate(v.viewWidth));
  out.Int(Truncate(v.viewHeight));
  out.Int(v.portX);
  out.Int(v.portY);
  out.Int(v.portWidth);
  out.Int(v.portHeight);
  out.Float(v.angle);
  out.Int(v.borderX);
  out.Int(v.borderY);
  out.Int(v.speedX);
  out.Int(v.speedY);
  out.Int(v.followedObject);
  out.Int(v.surfaceId);
  out.Int(v.cameraId);
}

bool LoadView(StateReader& in, RoomView* v) {
  // The rectangle is stored as integers but held as floats, so it passes through these locals.
  // They start at 0 because they are copied to the view even when the read fails part way.
  int32_t x = 0, y = 0, width = 0, height = 0;
  const bool read = in.Flag(&v->visible) && in.Int(&x) && in.Int(&y) && in.Int(&width) &&
                    in.Int(&height) && in.Int(&v->portX) && in.Int(&v->portY) &&
                    in.Int(&v->portWidth) && in.Int(&v->portHeight) && in.Float(&v->angle) &&
                    in.Int(&v->borderX) && in.Int(&v->borderY) && in.Int(&v->speedX) &&
                    in.Int(&v->speedY) && in.Int(&v->followedObject) && in.Int(&v->surfaceId) &&
                    in.Int(&v->cameraId);
  v->viewX = float(x);
  v->viewY = float(y);
  v->viewWidth = float(width);
  v->viewHeight = float(height);
  return read;
}

// The field order is shared with LoadTile and the number of fields with kTileRecordBytes; change
// all three together.
void SaveTile(StateWriter& out, const RoomTile& t) {
  out.Float(t.x);
  out.Float(t.y);
  out.Int(t.background);
  out.Int(t.sourceX);
  out.Int(t.sourceY);
  out.Int(t.width);
  out.Int(t.height);
  out.Float(t.depth);
  out.Int(t.id);
  out.Float(t.xScale);
  out.Float(t.yScale);
  out.Int(int32_t(t.blend));
  out.Float(t.alpha);
  out.Flag(t.visible);
}

bool LoadTile(StateReader& in, RoomTile* t) {
  int32_t blend = 0;
  // A false result can leave the tile partly filled, so the caller must not keep it.
  const bool read = in.Float(&t->x) && in.Float(&t->y) && in.Int(&t->background) &&
                    in.Int(&t->sourceX) && in.Int(&t->sourceY) && in.Int(&t->width) &&
                    in.Int(&t->height) && in.Float(&t->depth) && in.Int(&t->id) &&
                    in.Float(&t->xScale) && in.Float(&t->yScale) && in.Int(&blend) &&
                    in.Float(&t->alpha) && in.Flag(&t->visible);
  t->blend = uint32_t(blend);
  return read;
}

// The tiles keep the ids they were saved with; the tile id counter is the table section's.
bool LoadTiles(StateReader& in, CRoom* room) {
  int32_t count;
  // The count is checked before the old array is freed, so a refused count leaves the room's tiles
  // as they were.
  if (!in.Count(&count, kTileRecordBytes, "the tile count")) return false;
  KV_FREE(room->tiles);
  room->tiles = count > 0 ? static_cast<RoomTile*>(KV_ALLOC(size_t(count) * sizeof(RoomTile))) : nullptr;
  room->tileCapacity = count;
  // The count grows with each tile stored instead of being set up front. If the third of five
  // records is damaged, the room holds two complete tiles and tileCount is 2.
  room->tileCount = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Each tile is read into a local and copied only when complete, so a damaged record never
    // enters the counted part of the array.
    RoomTile tile;
    if (!LoadTile(in, &tile)) return false;
    if (room->tileCount == room->tileCapacity) {
      room->tileCapacity += 10;
      room->tiles = static_cast<RoomTile*>(
          KV_REALLOC(room->tiles, size_t(room->tileCapacity) * sizeof(RoomTile)));
    }
    room->tiles[room->tileCount] = tile;
    // Ends as the index of the last tile, 2 after three tiles. With no tiles it keeps its earlier
    // value, which ResetSettings makes -1.
    room->lastTileIndex = room->tileCount++;
  }
  return true;
}

// The hook reads straight from the buffer while this reader checks counts on it. Both work from
// the buffer's own position, so each layer record must be consumed exactly for the next read to
// line up.
bool LoadLayers(StateReader& in, CRoom* room, IBuffer* buffer) {
  int32_t count;
  if (!in.Count(&count, kLayerRecordMinBytes, "the layer count")) return false;
  // A count of 0 passes without a hook, which matches the 0 that Room_SaveState writes when no
  // layer writer is installed.
  if (count > 0 && g_RoomStateHooks.loadLayer == nullptr) {
    return in.Fail("layer records with no layer system to read them");
  }
  for (int32_t i = 0; i < count; ++i) {
    if (!g_RoomStateHooks.loadLayer(room, buffer)) return in.Fail("a layer record");
  }
  return true;
}

void SaveInstances(StateWriter& out, CInstance* first, int32_t count) {
  // The count must equal the number of instances linked from `first`. If it said 3 for a list of
  // 2, the loader would take the bytes that follow as a third instance.
  out.Int(count);
  // The hook is called without a null test; Room_SaveState has already refused a room that has
  // instances but no writer.
  for (CInstance* at = first; at != nullptr; at = at->roomNext) g_RoomStateHooks.saveInstance(at, out.buffer);
}

// One list of instances: each a new instance of the internal object filled by the instance
// reader, kept by the collector's container while the collector runs.
bool LoadInstances(StateReader& in, CRoom* room, IBuffer* buffer, bool registerInstances,
                   bool deactivated) {
  int32_t count;
  if (!in.Count(&count, kInstanceRecordMinBytes,
                deactivated ? "the deactivated instance count" : "the active instance count")) {
    return false;
  }
  // Tested only for a positive count, so a room without instances loads even when no reader is
  // installed.
  if (count > 0 && g_RoomStateHooks.loadInstance == nullptr) {
    return in.Fail("instance records with no instance reader");
  }
  for (int32_t i = 0; i < count; ++i) {
    // Position 0,0 and the internal object are only starting values; the instance reader fills in
    // the saved state next.
    auto* instance = new CInstance(0, 0, 0, g_InternalObjectIndex);
    if (!g_RoomStateHooks.loadInstance(instance, buffer, registerInstances)) {
      // At this point the instance is in no room list and was not handed to the collector by this
      // function, so it is deleted directly. Instances read before it stay linked in the room.
      delete instance;
      return in.Fail("an instance record");
    }
    // Done only after a successful read, because a failed instance is deleted above and must not
    // remain in the container.
    if (GC_IsEnabled()) GC_AddToObjectContainer(instance);
    if (deactivated) {
      // The flag records which of the room's two lists holds the instance, so it is set together
      // with the append.
      instance->instanceFlags |= INSTANCE_IN_DEACTIVATED_LIST;
      room->AppendDeactivated(instance);
    } else {
      room->InsertActiveByDepth(instance);
    }
    // Only the current room registers. Instances of a stored room are linked into that room but
    // are not added to the id map or placed on layers here.
    if (registerInstances) {
      InstanceIdMap_Add(instance);
      if (g_RoomHooks.placeInstance != nullptr) g_RoomHooks.placeInstance(room, instance);
    }
  }
  return true;
}

}  // namespace

// The two layer hooks keep their null defaults, so until a layer system installs its own, saves
// carry a layer count of 0 and a load refuses any layer record.
RoomStateHooks RoomStateHooks_Defaults() {
  RoomStateHooks hooks;
  hooks.saveInstance = SaveInstanceRecord;
  hooks.loadInstance = LoadInstanceRecord;
  return hooks;
}

// Filled by a function call during static initialisation, so static initialisers in other source
// files cannot count on it being ready.
RoomStateHooks g_RoomStateHooks = RoomStateHooks_Defaults();

bool Room_SaveState(const CRoom* room, IBuffer* buffer) {
  if (room->physicsWorld != nullptr) Error_Report("ERROR: game_save unavailable for rooms using physics");
  // Both lists are considered, and the test comes before the first write, so a refusal adds
  // nothing of this room's record to the buffer.
  const bool hasInstances = room->activeCount > 0 || room->deactivatedCount > 0;
  if (hasInstances && g_RoomStateHooks.saveInstance == nullptr) {
    if (g_ReleaseConsole) g_ReleaseConsole->Output("game_save: no instance state writer\n");
    return false;
  }
  StateWriter out{buffer};
  out.Text(room->caption);
  out.Int(room->width);
  out.Int(room->height);
  out.Int(room->speed);
  out.Flag(room->persistent);
  out.UInt(room->backgroundColour);
  out.Flag(room->showBackgroundColour);
  out.Text(room->creationCodeText);
  // No count is written for backgrounds or views: the array lengths in CRoom are part of the
  // format. Eight backgrounds of 13 values take 8 * 52 = 416 bytes, and changing an array's length
  // would shift everything after it.
  for (const RoomBackground* background : room->backgrounds) SaveBackground(out, *background);
  out.Flag(room->viewsEnabled);
  for (const RoomView* view : room->views) SaveView(out, *view);
  out.Int(room->tileCount);
  for (int32_t i = 0; i < room->tileCount; ++i) SaveTile(out, room->tiles[i]);
  // The hook writes its own count, so the 0 is written only in its absence. One or the other must
  // supply it, since LoadLayers always starts by reading a count.
  if (g_RoomStateHooks.saveLayers != nullptr) {
    g_RoomStateHooks.saveLayers(room, buffer);
  } else {
    out.Int(0);
  }
  // Active instances come first and deactivated ones second. The lists carry no label, so
  // Room_LoadState tells them apart by this order alone.
  SaveInstances(out, room->activeFirst, room->activeCount);
  SaveInstances(out, room->deactivatedFirst, room->deactivatedCount);
  return true;
}

bool Room_LoadState(CRoom* room, IBuffer* buffer, bool registerInstances) {
  StateReader in(buffer);
  char* caption = nullptr;
  char* creationCode = nullptr;
  // Text sets its result to null before it reads, so on failure the room swaps its old caption for
  // null instead of keeping a freed pointer.
  bool read = in.Text(&caption);
  KV_FREE(room->caption);
  room->caption = caption;
  read = read && in.Int(&room->width) && in.Int(&room->height) && in.Int(&room->speed) &&
         in.Flag(&room->persistent) && in.UInt(&room->backgroundColour) &&
         in.Flag(&room->showBackgroundColour) && in.Text(&creationCode);
  // Runs whether or not the reads above succeeded. If one of them failed first, creationCode is
  // still null and the room simply has no text.
  KV_FREE(room->creationCodeText);
  room->creationCodeText = creationCode;
  // After a failure the loop still visits each background, but the short circuit keeps
  // LoadBackground from being called.
  for (RoomBackground* background : room->backgrounds) read = read && LoadBackground(in, background);
  read = read && in.Flag(&room->viewsEnabled);
  for (RoomView* view : room->views) read = read && LoadView(in, view);
  // The sections are read in the order they were saved, and the first failure ends the load.
  // Layers come before instances, so they are in the room by the time placeInstance is called for
  // a registered instance.
  return read && LoadTiles(in, room) && LoadLayers(in, room, buffer) &&
         LoadInstances(in, room, buffer, registerInstances, false) &&
         LoadInstances(in, room, buffer, registerInstances, true);
}
