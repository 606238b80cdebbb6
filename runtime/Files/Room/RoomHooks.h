// What the room code needs from subsystems that plug in later: cameras, layers, sequences,
// physics worlds, background assets and the rollback layer. Each subsystem sets its entries when
// it starts; a null entry means the subsystem is not there, and the room goes on as noted.
#pragma once
#include <cstdint>

class CInstance;
class CPhysicsWorld;
struct CRoom;
struct RoomView;
struct WadChunk;

struct RoomHooks {
  // Cameras (version-2 data). Null: views have no camera (-1).
  int32_t (*createCameraFromView)(const RoomView& view) = nullptr;
  int32_t (*cloneCamera)(int32_t cameraId) = nullptr;  // answers the copy's id, -1 for none
  void (*camerasLoaded)() = nullptr;  // after the ROOM chunk: later cameras go after these

  // Layers and sequences of a record (version 2 and 3 records); the layers of a copy; the
  // room's layers cleared. Null: nothing is read, copied or cleared. A layer table that does not
  // fit in the file, or a sequence list that does not, fails the load (false, reported).
  bool (*loadLayers)(CRoom* room, const WadChunk& chunk, uint32_t layersAt) = nullptr;
  bool (*loadSequences)(CRoom* room, const WadChunk& chunk, uint32_t sequencesAt) = nullptr;
  void (*copyLayers)(CRoom* destination, const CRoom* source) = nullptr;
  void (*clearLayers)(CRoom* room) = nullptr;
  // An instance onto the layer its layer id or depth names, onto a given layer, onto the layer
  // that holds an element for its id (room copies), off its layer, and re-synchronised after an
  // activation change. Null: instances are on no layer.
  void (*placeInstance)(CRoom* room, CInstance* instance) = nullptr;
  void (*addInstanceToLayer)(CRoom* room, void* layer, CInstance* instance) = nullptr;
  float (*layerDepth)(const void* layer) = nullptr;
  void (*addInstanceToElementLayer)(CRoom* room, CInstance* instance) = nullptr;
  void (*removeInstance)(CRoom* room, CInstance* instance) = nullptr;
  void (*resyncInstance)(CRoom* room, CInstance* instance) = nullptr;

  // Physics worlds. Null: no world is made; a room never holds one.
  CPhysicsWorld* (*createPhysicsWorld)(float pixelsToMetres, int32_t frameRate) = nullptr;
  void (*setPhysicsGravity)(CPhysicsWorld* world, float x, float y) = nullptr;
  CPhysicsWorld* (*copyPhysicsWorld)(const CPhysicsWorld* world) = nullptr;
  void (*deletePhysicsWorld)(CPhysicsWorld* world) = nullptr;
  // An instance's physics body in the room's world. Null: no bodies.
  void (*createPhysicsBody)(CInstance* instance, CRoom* room) = nullptr;

  // A background asset's size; false when it does not exist. Null: no backgrounds exist.
  bool (*backgroundSize)(int32_t index, int32_t* width, int32_t* height) = nullptr;
  // A tileset's animation: microseconds per frame and frames per tile; false when it does not
  // exist. Null: no tilesets exist, and tilemap elements do not animate.
  bool (*tilesetAnimation)(int32_t tileset, float* frameMicroseconds, int32_t* frames) = nullptr;

  // Rollback: creating managed objects is forbidden now; the frame below which deferred
  // destroys are carried out (the backend's frame, or with afterFrame the local frame + 1).
  // Null: allowed; -1 (no rollback game).
  bool (*managedCreationForbidden)() = nullptr;
  int64_t (*deferredDestroyLimit)(bool afterFrame) = nullptr;
  // Runs the Destroy event and then Clean Up on an instance and marks it destroyed (the destroy
  // command's routine). Null: the room's own fallback does the same through the event dispatcher.
  void (*destroyWithEvents)(CInstance* instance) = nullptr;
};
extern RoomHooks g_RoomHooks;
