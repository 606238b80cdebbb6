// The room's collision and position queries behind the collision, place and position built-ins:
// which instances of a target meet a shape, a point, or `self` moved elsewhere. Each query either
// walks the target's instances (the room's active list for all, the object's inherited instance
// list for an object, the one instance of an id) or searches the spatial index after preparing
// the target for it, and applies the instance collision tests.
//
// A query in list mode appends every instance it finds to the list, as a pointer value, in the
// order found, and answers null; otherwise it answers the first instance found. With no room
// running nothing is found.
#pragma once
#include <cstdint>

class CDS_List;
class CInstance;
class KVObjectBase;
struct CObjectDef;

// Answers of Collision_PrepareTarget.
constexpr int32_t COLLISION_TARGET_NOTHING = -1;  // nothing to find
constexpr int32_t COLLISION_TARGET_TREE = 1;      // search the spatial index
constexpr int32_t COLLISION_TARGET_EACH = 2;      // test instance by instance

// Set by the rollback layer while a session runs: managed objects are then tested one by one and
// place_free walks the room's solid instances.
extern bool Rollback_Active;

// Prepares the index for a query naming `target` (tracking on demand); `object` receives the
// definition for an object target (else null).
int32_t Collision_PrepareTarget(int32_t target, CObjectDef** object);
// True when the instance is one the target names: any for all, the same id, or an instance of the
// object or one of its descendants.
bool Collision_InstanceMatchesTarget(const CInstance* instance, int32_t target);

// Shape queries. Targets -1 and -2 are not translated: they find nothing.
CInstance* Command_CollisionPoint(KVObjectBase* self, float x, float y, int32_t target, bool precise, bool notMe,
                                  CDS_List* list);
CInstance* Command_CollisionRectangle(KVObjectBase* self, float x1, float y1, float x2, float y2, int32_t target,
                                      bool precise, bool notMe, CDS_List* list);
CInstance* Command_CollisionEllipse(KVObjectBase* self, float x1, float y1, float x2, float y2, int32_t target,
                                    bool precise, bool notMe, CDS_List* list);
CInstance* Command_CollisionLine(KVObjectBase* self, float x1, float y1, float x2, float y2, int32_t target,
                                 bool precise, bool notMe, CDS_List* list);

// `self` moved to (x, y) for the test and back, box restored. A non-instance `self` reports
// "current self is not an instance" and finds nothing.
CInstance* Command_InstancePlace(KVObjectBase* self, float x, float y, int32_t target, CDS_List* list);
// The instances of the target whose shape holds the point (precise).
CInstance* Command_InstancePosition(float x, float y, int32_t target, CDS_List* list);
bool Command_PositionMeeting(float x, float y, int32_t target);
// True when `self` at (x, y) meets no solid instance; a non-instance reports and answers true.
bool Command_PlaceFree(KVObjectBase* self, float x, float y);
// True when `self` at (x, y) meets no instance of the target; a non-instance reports and answers true.
bool Command_PlaceEmpty(KVObjectBase* self, float x, float y, int32_t target);
// True when `self` at (x, y) meets an instance of the target; a non-instance reports and answers false.
bool Command_PlaceMeeting(KVObjectBase* self, int32_t target, float x, float y);
// Destroys (Destroy and Clean Up) every instance of the active list whose shape holds the point.
void Command_PositionDestroy(float x, float y);
// Changes every instance of the active list whose shape holds the point into the object.
void Command_PositionChange(float x, float y, int32_t objectIndex, bool perform);
