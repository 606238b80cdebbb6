// CObjectDef: an object definition, from which instances are made and through which their events
// are found, and the operations on one definition (instance lists, events, parents).
//
// Invariants:
// - After the table is resolved, an object's event map holds its own events, then for every key
//   it lacks the nearest ancestor's event, and the collision events that apply to descendants of
//   another object; so one lookup on the instance's own object finds any event. A shared CEvent
//   keeps its owner, which tells the dispatcher where the handler came from.
// - ownInstances holds the instances whose object is exactly this one; allInstances those of this
//   object and of every descendant, both in the order the instances were added.
// - The parent chain never forms a cycle: the loader and object_set_parent refuse one.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/ObjectEventMap.h"
#include "runtime/Platform/HashMap.h"
#include "runtime/Platform/SLinkedList.h"

class CInstance;

// Flag bits of a definition.
constexpr uint8_t OBJECT_FLAG_SOLID = 0x01;
constexpr uint8_t OBJECT_FLAG_VISIBLE = 0x02;
constexpr uint8_t OBJECT_FLAG_PERSISTENT = 0x04;
constexpr uint8_t OBJECT_FLAG_COLLISION = 0x08;  // has or is the other object of a collision event
constexpr uint8_t OBJECT_FLAG_SPATIAL = 0x10;    // set at construction; the spatial index takes these
constexpr uint8_t OBJECT_FLAG_TRACKED = 0x20;    // a collision query named it: into the spatial index
constexpr uint8_t OBJECT_FLAG_COLLISIONS_RESOLVED = 0x40;
constexpr uint8_t OBJECT_FLAG_MANAGED = 0x80;    // rollback-managed instances

// Parent indices that can link a parent pointer.
constexpr int32_t OBJECT_INDEX_LIMIT = 100000;

struct ObjectPhysicsVertex {
  float x;
  float y;
};

struct CObjectDef {
  // Flags 0x12, sprite, parent and mask -1, depth 0, empty maps (children 4, events 8) and lists.
  explicit CObjectDef(int32_t index);
  // Frees the name, the list nodes, both maps, the physics vertices and the events this object
  // owns. Every handler it shares from another object must have left its map before (the table
  // does that), since the owner may already be gone.
  ~CObjectDef();
  CObjectDef(const CObjectDef&) = delete;
  CObjectDef& operator=(const CObjectDef&) = delete;

  bool IsSolid() const { return (flags & OBJECT_FLAG_SOLID) != 0; }
  bool IsVisible() const { return (flags & OBJECT_FLAG_VISIBLE) != 0; }
  bool IsPersistent() const { return (flags & OBJECT_FLAG_PERSISTENT) != 0; }
  bool IsManaged() const { return (flags & OBJECT_FLAG_MANAGED) != 0; }

  char* name = nullptr;
  CObjectDef* parent = nullptr;
  HashMap<CObjectDef*, HashMapIntKey> children;
  ObjectEventMap events;
  // Whether the map holds a Draw event: the layers' draw asks it for every instance drawn, so the
  // answer is kept, read again once the map's stamp moved.
  bool HasDrawEvent() const {
    if (drawEventStamp_ != events.Stamp()) {
      drawEvent_ = events.Find(Event_Key(EVENT_DRAW, EVENT_DRAW_NORMAL)) != nullptr;
      drawEventStamp_ = events.Stamp();
    }
    return drawEvent_;
  }
  ObjectPhysicsVertex* physicsVertices = nullptr;
  uint8_t usesPhysics = 0;
  uint8_t sensor = 0;
  uint8_t awake = 0;
  uint8_t kinematic = 0;
  int32_t shape = 0;
  int32_t collisionGroup = 0;
  float density = 0;
  float restitution = 0;
  float linearDamping = 0;
  float angularDamping = 0;
  float friction = 0;
  int32_t vertexCount = 0;
  SLinkedList<CInstance> ownInstances;
  SLinkedList<CInstance> allInstances;
  // allInstances' items in its order, made again only after the list changed: a walk over it
  // loads each instance on its own, where the nodes' links load them one after another.
  const std::vector<CInstance*>& AllInstancesInOrder();
  std::vector<CInstance*> allInOrder;
  uint64_t allInOrderVersion = UINT64_MAX;
  // Bit n: an instance on ownInstances may have alarm n counting. Set by the instances and by
  // Object_AddInstance; only the alarm pass clears a bit, once its walk found none counting.
  uint16_t runningAlarms = 0;
  uint8_t flags = OBJECT_FLAG_VISIBLE | OBJECT_FLAG_SPATIAL;
  int32_t spriteIndex = -1;
  int32_t depth = 0;
  int32_t parentIndex = -1;
  int32_t maskIndex = -1;
  int32_t objectIndex = -1;

 private:
  mutable uint32_t drawEventStamp_ = UINT32_MAX;
  mutable bool drawEvent_ = false;
};

// Adds the instance to the object's own list, then to the all-instances list of the object and of
// each ancestor along the parent pointers.
void Object_AddInstance(CObjectDef* object, CInstance* instance);
// Removes the instance from the object's own list and from the all-instances lists of the object
// and its ancestors, where present.
void Object_RemoveInstance(CObjectDef* object, CInstance* instance);

// True when the index is the parent, grandparent ... of the object (walking parent indices).
bool Object_IsAncestor(const CObjectDef* object, int32_t index);
bool Object_HasEvent(const CObjectDef* object, int32_t type, int32_t number);
// The map's event for the key (own, inherited or propagated), or null.
CEvent* Object_FindEvent(const CObjectDef* object, int32_t type, int32_t number);
// The map's event for the key only when this object owns it, else null.
CEvent* Object_FindOwnEvent(const CObjectDef* object, int32_t type, int32_t number);
// Copies into the map every ancestor event whose key it lacks, nearest ancestor first.
void Object_InheritEvents(CObjectDef* object);
// Removes every entry whose owner is another object (before a parent change).
void Object_RemoveInheritedEvents(CObjectDef* object);
// Propagates collision events to the descendants of their other object, and takes the parent's
// collision entries (once per object; flag 0x40).
void Object_ResolveCollisionEvents(CObjectDef* object);
// Frees the scratch list that collision resolution keeps between calls (shutdown).
void Object_FreeCollisionScratch();
// Unless the object carries 0x08 or 0x20, sets 0x20 and repeats for each child.
void Object_TrackInIndex(CObjectDef* object);
// Replaces the name with a copy (null or empty text leaves no name).
void Object_SetName(CObjectDef* object, const char* name);
