// CRoom: a room definition (built from the data file or at run time) or a running or stored
// copy of one: its settings, 8 legacy backgrounds, 8 views, legacy tiles, the record it was
// built from, and its two instance lists.
//
// Invariants:
// - the active list is in ascending sort-depth order from first to last, a newcomer going after
//   those of equal sort depth; an instance sits in the deactivated list exactly when it has flag
//   0x80000; each count is the length of its list; an instance in either list is in the
//   instance-id map (stored persistent rooms excepted, whose instances leave the map while the
//   room waits);
// - caption, name, creation code text, the background, view and tile records are the room's
//   own; the creation code is shared with the definition's copies and owned by the code table;
// - the record and its two lists are the room's own blocks only when ownsRecord is set (a
//   loaded definition owns its two lists, not the record inside the data file; a running copy
//   owns neither).
// Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/Files/Room/RoomRecord.h"
#include "runtime/Platform/HashMap.h"

class CInstance;
struct CLayer;
struct CLayerElement;
struct CLayerInstanceElement;
class CPhysicsWorld;
struct CCode;
struct WadChunk;

constexpr int32_t ROOM_BACKGROUND_COUNT = 8;
constexpr int32_t ROOM_VIEW_COUNT = 8;

// A legacy background slot.
struct RoomBackground {
  bool visible = false;
  bool foreground = false;
  int32_t index = -1;  // background asset, -1 none
  float x = 0;
  float y = 0;
  bool tileX = true;
  bool tileY = true;
  float speedX = 0;
  float speedY = 0;
  float xScale = 1.0f;
  float yScale = 1.0f;
  uint32_t blend = 0xFFFFFF;
  float alpha = 1.0f;
};

// A view: the room rectangle it shows and the port it draws to.
struct RoomView {
  bool visible = false;
  float viewX = 0;
  float viewY = 0;
  float viewWidth = 0;
  float viewHeight = 0;
  int32_t portX = 0;
  int32_t portY = 0;
  int32_t portWidth = 0;
  int32_t portHeight = 0;
  float angle = 0;
  int32_t borderX = 0;
  int32_t borderY = 0;
  int32_t speedX = 0;
  int32_t speedY = 0;
  int32_t followedObject = 0;
  int32_t surfaceId = -1;
  int32_t cameraId = -1;
};

// A legacy tile.
struct RoomTile {
  float x = 0;
  float y = 0;
  int32_t background = 0;
  int32_t sourceX = 0;
  int32_t sourceY = 0;
  int32_t width = 0;
  int32_t height = 0;
  float depth = 0;
  int32_t id = 0;
  float xScale = 1.0f;
  float yScale = 1.0f;
  uint32_t blend = 0xFFFFFF;
  float alpha = 1.0f;
  bool visible = true;
};

struct CRoom {
  // Empty lists, 8 backgrounds and 8 views, then the defaults of Clear.
  CRoom();
  // Clean Up for the instances that are not persistent (version-2 data), the carried instances
  // taken off with their object link kept, then everything the room owns freed.
  ~CRoom();
  CRoom(const CRoom&) = delete;
  CRoom& operator=(const CRoom&) = delete;

  // --- Definition (Room_Class.cpp, RoomChunk.cpp) ---
  // Back to the defaults; every instance removed; tiles and created ids freed.
  void Clear();
  // Builds a definition from its ROOM record at file offset `recordAt` of the chunk's image. False,
  // with a load error naming the room, when a record or list lies outside the image.
  bool LoadFromChunk(const WadChunk& chunk, uint32_t recordAt);
  // The layer ids that carry an effect, and the room's sequence element ids (each a set kept
  // unordered: a removal moves the last id into the hole).
  int32_t* AddEffectLayer(int32_t id);
  void ClearEffectLayers() { effectLayerCount = 0; }
  void RemoveEffectLayer(int32_t id);
  void AddSequenceElement(uint32_t id);
  void RemoveSequenceElement(uint32_t id);

  // --- Instances (RoomInstances.cpp) ---
  // A new instance of the object at (x, y) with the next instance id, bound to its object's
  // lists, at `depth`, entered into the room.
  CInstance* CreateInstanceAtDepth(float x, float y, float depth, int32_t objectIndex);
  // As CreateInstanceAtDepth at the layer's depth and on that layer; null for a null layer.
  CInstance* CreateInstanceOnLayer(float x, float y, void* layer, int32_t objectIndex);
  // For the rollback layer: no depth set, no managed-object check.
  CInstance* CreateInstance(float x, float y, int32_t objectIndex);
  // Enters an existing instance: the collector's object container, the active list by depth,
  // the instance-id map and the spatial index.
  void AddInstance(CInstance* instance);
  // Takes an instance out of its layer, the id map and its room list for good; the collector
  // frees it (with the collector off it is deleted here).
  void RemoveInstance(CInstance* instance, bool removeFromContainer = true);
  // As RemoveInstance, but the instance stays in the object container, keeps its object link and
  // is never deleted (it goes on to the next room).
  void RemoveInstanceKeepObject(CInstance* instance);
  // Takes an instance out of whichever list holds it; the id map and layers are not touched.
  void UnlinkInstance(CInstance* instance);
  void RemoveAllInstances();
  void RemoveAllDeactivated();
  // Removes every active instance with the managed flag (its persistent flag cleared first).
  void RemoveManagedInstances();
  // Sweeps destroyed instances out (and destroys the deferred ones whose frame has come).
  void RemoveDead(bool afterFrame);
  // Moves instances between the two lists as their deactivated flags ask.
  void SyncActivation();
  // Clean Up on every active persistent instance (game end).
  void CleanUpPersistent();

  // Active list: inserts by depth (after those of equal sort depth); sort depth becomes depth.
  void InsertActiveByDepth(CInstance* instance);
  void UnlinkActive(CInstance* instance);
  // The active list in its order as an array, made again only when the list changed since: a walk
  // over it loads each instance on its own, where the links load them one after another.
  const std::vector<CInstance*>& ActiveInOrder();
  void AppendDeactivated(CInstance* instance);
  void UnlinkDeactivated(CInstance* instance);

  // --- Copies (RoomCopy.cpp) and persistence (RoomPersistence.cpp) ---
  // Makes this room a copy of `source`; with createInstances, the source record's instances and
  // tiles are created in it, then the source's live instances are copied.
  void CopyFrom(const CRoom* source, bool clearFirst, bool createInstances);
  // Appends an instance record to a definition; answers the new instance id.
  int32_t AddInstanceRecord(float x, float y, int32_t objectIndex);
  void ClearInstanceRecords();
  // A persistent room being left: carried instances taken off, the others out of their object
  // lists, layer and the id map while they stay in the room's lists.
  void StoreAsPersistent();
  // A stored persistent room entered again: the instances rejoin their objects and the id map.
  void RestoreFromPersistent();

  // --- Per frame (RoomUpdate.cpp) ---
  void ScrollBackgrounds();
  void UpdateLayers();
  // Tiles in depth order, largest first (stable).
  void SortTiles();

  int32_t lastTileIndex = -1;
  CRoom* self = this;
  char* caption = nullptr;
  int32_t speed = 30;
  int32_t width = 640;
  int32_t height = 480;
  bool persistent = false;
  uint32_t backgroundColour = 0xC0C0C0;
  bool showBackgroundColour = true;
  RoomBackground* backgrounds[ROOM_BACKGROUND_COUNT] = {};
  bool viewsEnabled = false;
  bool clearViewBackground = false;
  bool clearDisplayBuffer = false;
  RoomView* views[ROOM_VIEW_COUNT] = {};
  char* creationCodeText = nullptr;
  CCode* creationCode = nullptr;
  bool physicsWorldEnabled = false;
  int32_t gravityX = 0;
  int32_t gravityY = 0;
  float pixelsToMetres = 0;

  CInstance* activeFirst = nullptr;
  CInstance* activeLast = nullptr;
  int32_t activeCount = 0;
  // Counts the changes of the active list (every link made or undone, the list emptied).
  uint64_t activeVersion = 0;
  // The instances InsertActiveByDepth linked last at a few depths, each with the depth it sorted
  // at: every instance after one was deeper than that when it was linked, so a newcomer no deeper
  // starts its walk at the nearest (a floor's thousands of tiles at a few depths, made in turns,
  // would each walk the whole list). A slot is cleared when its instance leaves the list.
  struct ActiveInsertHint {
    CInstance* instance = nullptr;
    float depth = 0;
  };
  static constexpr int32_t kActiveInsertHints = 4;
  ActiveInsertHint activeInsertHints[kActiveInsertHints];
  int32_t activeInsertHintNext = 0;  // the slot a new depth takes next when none is free
  void ClearActiveInsertHints();
  std::vector<CInstance*> activeInOrder;
  uint64_t activeInOrderVersion = UINT64_MAX;
  CInstance* deactivatedFirst = nullptr;
  CInstance* deactivatedLast = nullptr;
  int32_t deactivatedCount = 0;
  int32_t deactivatedDeleteMode = 1;

  int32_t* createdIds = nullptr;  // ids made from the record, in creation order
  int32_t createdIdCount = 0;

  uint8_t* record = nullptr;        // ROOM_RECORD_SIZE bytes: in the data file, or owned
  const uint8_t* dataBase = nullptr;  // what the record's offsets count from
  CPhysicsWorld* physicsWorld = nullptr;
  int32_t tileCount = 0;
  int32_t tileCapacity = 0;
  RoomTile* tiles = nullptr;
  RoomRecordList* recordTiles = nullptr;
  RoomRecordList* recordInstances = nullptr;
  char* name = nullptr;
  bool ownsRecord = false;
  // The two lists are this room's own blocks (always with ownsRecord; a loaded definition owns
  // the lists it built; a list grown by AddInstanceRecord is the room's own).
  bool ownsRecordInstances = false;
  bool ownsRecordTiles = false;

  // Layers (Layer.h): the depth-ordered list, the maps by layer, element and instance id (made
  // with 128 slots on first use, freed with the layers) and the last element found by id.
  struct LayerList {
    CLayer* first = nullptr;
    CLayer* last = nullptr;
    int32_t count = 0;
  } layers;
  HashMap<CLayer*> layerMap;
  HashMap<CLayerElement*> elementMap;
  CLayerElement* lastElement = nullptr;
  HashMap<CLayerInstanceElement*> instanceElementMap;

  uint32_t* sequenceElementIds = nullptr;
  int32_t sequenceElementCount = 0;
  int32_t sequenceElementCapacity = 0;
  int32_t* effectLayerIds = nullptr;
  int32_t effectLayerCount = 0;
  int32_t effectLayerCapacity = 0;

 private:
  void ResetSettings();
  void FreeRecordLists();
  void CreateRecordInstances(const CRoom* source);
  void CreateRecordTiles(const CRoom* source);
  void CopyRecord(const CRoom* source);
  void CopyLiveInstances(const CRoom* source);
  void AppendCreatedId(int32_t id);
  void EnterNewInstance(CInstance* instance, bool withPhysics, void* layer);
};

// Instance and tile ids: the highest id handed out so far (from the data file's header at start).
void Room_SetLastInstanceId(int32_t id);
int32_t Room_GetLastInstanceId();
// Takes the next free instance id (last + 1, which becomes the last).
int32_t Room_TakeNextInstanceId();
void Room_SetLastTileId(int32_t id);
int32_t Room_GetLastTileId();

// Counts kept by the destroy code and swept by RemoveDead: instances waiting to be removed
// (destroyed flag set) and instances whose destroy is deferred to a later frame.
extern int32_t g_DestroyedInstanceCount;
extern int32_t g_DeferredDestroyCount;

// The frames of a sprite for layer animation: 0 when it does not exist.
int32_t Sprite_GetFrameCount(int32_t spriteIndex);
