// CInstance: one live copy of an object in the running room, the `self` of every object event.
// It is a script object (object kind 1, prototype "[[Instance]]") whose script variables are
// members of the base; the built-in variables are its fields. Its id and flag word sit in its head
// (Code/InstanceHead.h), what the value core reads of an instance. The defaults of every field are
// set in one place, the member initialisers (the head's and those below), and the constructor
// only adds what it is given.
//
// Invariants:
// - ids are 100000 or more, so a target number below 100000 names an object;
// - an instance is alive when none of the flags 0x100003 (destroyed, deactivated, destroy
//   deferred) is set; the lookups by id also find deactivated instances and exclude only 0x100001;
// - direction is kept in [0, 360); speed/direction and hspeed/vspeed always describe the same
//   motion (the setters keep the pair they did not write up to date);
// - flag 0x8 (box stale) is set whenever position, scale, angle, sprite, mask or object change;
//   the box is recomputed before it is next read by a test;
// - flag 0x4000 (plain transform) holds exactly when scale is 1, angle 0, blend 0xFFFFFF and
//   alpha 1, as of the last UpdateSimpleDrawFlag;
// - flag 0x80000 says which room list (active or deactivated) the instance sits in; flag 0x2 says
//   which one it should sit in once the frame applies the activation-change list.
#pragma once
#include <bit>
#include <cstdint>

#include "runtime/Files/Code/InstanceHead.h"
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Platform/SLinkedList.h"

class CInstance;
class IBuffer;
struct CObjectDef;
class CPhysicsObject;
class CSkeletonInstance;
struct CCode;
struct CRoom;
struct RTreeRect;
struct OrientedBox;

// InstanceFlags, the bits of the flag word (drawn by sequence, 0x1000000, and the gone test are the
// head's: Code/InstanceHead.h).
constexpr uint32_t INSTANCE_DESTROYED = 0x1;
constexpr uint32_t INSTANCE_DEACTIVATED = 0x2;
constexpr uint32_t INSTANCE_CREATED = 0x4;
constexpr uint32_t INSTANCE_BBOX_STALE = 0x8;
constexpr uint32_t INSTANCE_VISIBLE = 0x10;
constexpr uint32_t INSTANCE_SOLID = 0x20;
constexpr uint32_t INSTANCE_PERSISTENT = 0x40;
constexpr uint32_t INSTANCE_DESTROY_BEGUN = 0x80;
constexpr uint32_t INSTANCE_SKIP_ROOM_CREATE = 0x100;
constexpr uint32_t INSTANCE_PRECISE_TEST = 0x200;
constexpr uint32_t INSTANCE_ON_LAYER = 0x400;
constexpr uint32_t INSTANCE_TIMELINE_RUNNING = 0x800;
constexpr uint32_t INSTANCE_TIMELINE_LOOP = 0x1000;
constexpr uint32_t INSTANCE_OUTSIDE_ROOM = 0x2000;
constexpr uint32_t INSTANCE_PLAIN_TRANSFORM = 0x4000;
constexpr uint32_t INSTANCE_IN_TREE = 0x8000;
constexpr uint32_t INSTANCE_SEQUENCE_CREATED = 0x10000;
constexpr uint32_t INSTANCE_IN_SEQUENCE = 0x20000;
constexpr uint32_t INSTANCE_OBJECT_CHANGE_PENDING = 0x40000;
constexpr uint32_t INSTANCE_IN_DEACTIVATED_LIST = 0x80000;
constexpr uint32_t INSTANCE_DESTROY_DEFERRED = 0x100000;
constexpr uint32_t INSTANCE_MANAGED = 0x200000;
constexpr uint32_t INSTANCE_DEFERRED_RUNS_DESTROY = 0x400000;
constexpr uint32_t INSTANCE_MADE_BY_SEQUENCE = 0x800000;
constexpr uint32_t INSTANCE_NOT_ALIVE = 0x100003;

constexpr int32_t INSTANCE_ALARM_COUNT = 12;

// A node of an intrusive circular list. A list is a head node whose next and previous are the
// first and last member; a free node links to itself and has no owner.
struct InstanceListNode {
  InstanceListNode* next = this;
  InstanceListNode* previous = this;
  InstanceListNode* owner = nullptr;  // the head of the list the node is on
  CInstance* instance = nullptr;      // the instance the node belongs to; null on a head

  InstanceListNode() = default;
  InstanceListNode(const InstanceListNode&) = delete;
  InstanceListNode& operator=(const InstanceListNode&) = delete;

  bool IsFree() const { return owner == nullptr; }
  // Takes the node off its list (nothing when free).
  void Unlink();
  // Links the node last on the list headed by `head`, taking it off any list first.
  void LinkAtTail(InstanceListNode* head);
  // Links the node first on the list headed by `head`, taking it off any list first.
  void LinkAtHead(InstanceListNode* head);
};

// The path and timeline variables, made by the first write of any of them.
struct InstancePathState {
  int32_t path_index = -1;
  float path_position = 0;          // kept in [0, 1]
  float path_positionprevious = 0;  // kept in [0, 1] by its setter
  float path_speed = 0;
  float path_scale = 0;
  float path_orientation = 0;
  int32_t path_endaction = 0;
  float pathXStart = 0;  // offset that puts the path's first point on the instance
  float pathYStart = 0;
  int32_t timeline_index = -1;
  float timelinePreviousPosition = 0;
  float timeline_position = 0;
  float timeline_speed = 1.0f;
};

class CInstance : public InstanceHead {
 public:
  // Builds an instance bound to `objectIndex` (-1 becomes 0, naming no object) and registers it
  // with the collector. It is not entered in the room, the id map or a layer: the room does that.
  CInstance(float x, float y, int32_t id, int32_t objectIndex, bool addToObjectLists = false);
  ~CInstance() override;

  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;
  // Clears weak references, then detaches the instance from the pending lists, the spatial index,
  // its object's lists and the object container (main thread; before Free or ThreadFree).
  void PreFree() override;

  // --- Objects (InstanceObject.cpp) ---
  // Binds to object n: flags, mask, depth and sprite from its definition.
  void SetObject(int32_t objectIndex, bool addToObjectLists);
  // The core of instance_change: rebinds now, moves between object lists when the frame applies
  // the object-change list.
  void ChangeObject(int32_t objectIndex);
  // Applies a pending object change: object lists and the place in the room's active list.
  void RelinkAfterChange();
  // The core of instance_copy: takes over the source's state; the caller restores the id.
  void CopyFrom(const CInstance* source, bool addToObjectLists);
  // Used by the room when it frees the instance: pending lists, spatial index, object lists.
  void RemoveFromRoom();

  // --- Activation (InstanceActivation.cpp) ---
  void Activate();
  void Deactivate();
  // Sets or clears the deactivated flag alone; the caller queues the activation change.
  void SetDeactivated(bool deactivated);

  // --- Coupled state (InstanceMotionState.cpp, InstanceImageState.cpp, InstancePathState.cpp) ---
  void SetPosition(float newX, float newY);
  void SetDirection(float degrees);
  void SetSpeed(float newSpeed);
  void SetHSpeed(float newHSpeed);
  void SetVSpeed(float newVSpeed);
  void SetImageAngle(float degrees);
  void SetImageXScale(float scale);
  void SetImageYScale(float scale);
  void UpdateSimpleDrawFlag();
  void SetSpriteIndex(int32_t spriteIndex);
  void SetMaskIndex(int32_t maskIndex);
  // Alarms are written through SetAlarm, or NoteAlarmsWritten follows a direct write of the
  // array: the alarm pass visits only objects told that one of their instances' alarms may run.
  void SetAlarm(int32_t index, int32_t value);
  int32_t GetAlarm(int32_t index) const;
  void NoteAlarmsWritten();
  // Bit n set when alarm n is counting (0 or more).
  uint16_t RunningAlarms() const;
  float GetImageIndex();
  int32_t GetImageNumber();
  // The frame's image animation: image_index advances by the image speed (version-2 data: scaled
  // by the sprite's playback speed) and wraps with Animation End (runtime/Files/Run/RunFrameImage.cpp).
  // A sprite that takes its frames from a sequence advances the instance's sequence position.
  // Without a sprite the index moves by the image speed alone, in line: most of a floor's tiles.
  void AdvanceImage() {
    if (sprite_index < 0) {
      image_index += image_speed;
      return;
    }
    AdvanceSpriteImage();
  }
  // AdvanceImage for an instance with a sprite.
  void AdvanceSpriteImage();
  // The sequence position of such a sprite: wrapped by the sequence, the image index from its
  // frame track, the messages met collected (not for a position a script set), Animation End
  // when an end was passed.
  void SetImageFromSequence(float position, bool fromUser);
  CSkeletonInstance* GetSkeleton();

  InstancePathState* SetPathIndex(int32_t pathIndex);
  void SetPathPosition(float position);
  void SetPathPositionPrevious(float position);
  void SetPathSpeed(float pathSpeed);
  void SetPathScale(float scale);
  void SetPathOrientation(float degrees);
  void SetPathEndAction(int32_t action);
  void SetPathXStart(float value);
  void SetPathYStart(float value);
  void SetTimelineIndex(int32_t timelineIndex);
  void SetTimelinePosition(float position);
  void SetTimelinePrevPosition(float position);
  void SetTimelineSpeed(float timelineSpeed);

  // --- Motion (Instance_Motion.cpp, Instance_MotionPath.cpp) ---
  // One step of friction (towards speed 0, never across it) and then gravity.
  void ApplyFrictionAndGravity();
  // Adds the motion vector (direction in degrees, speed) to hspeed and vspeed: motion_add.
  void AddMotion(float directionDegrees, float addedSpeed);
  // One step along the path; true when this step reached an end with a non-zero path speed.
  bool StepPath();
  // True when the frame's motion step (friction and gravity, the path, the speed) would leave
  // this instance as it is: at rest, on no path, at a position that is a number, with no
  // skeleton to pose (a sprite of one makes it here, as the position's set would).
  bool HoldsStill() {
    // A zero of either sign has every bit but the sign clear: gravity, hspeed and vspeed in one test.
    const uint32_t moving =
        (std::bit_cast<uint32_t>(gravity) | std::bit_cast<uint32_t>(hspeed) | std::bit_cast<uint32_t>(vspeed)) << 1;
    return moving == 0 && (friction == 0 || speed == 0) && pathState == nullptr && x == x && y == y &&
           (sprite_index < 0 ? skeleton == nullptr : GetSkeleton() == nullptr);
  }
  // path_start (path -1: path_end). A path that does not exist, has no length or is given a
  // negative scale leaves path_index -1.
  void StartPath(int32_t path, float pathSpeed, float scale, float orientationDegrees, bool relative,
                 int32_t endAction);

  // --- Bounding box (InstanceBoundingBox.cpp) ---
  // Recomputes the box from the mask sprite, position, scales and angle; clears the stale flag.
  void Compute_BoundingBox(bool updateSpatialTree);

  // --- Save record (InstanceSaveRecord.cpp) ---
  // Writes the instance's save record (its box recomputed first when stale).
  void SaveState(IBuffer* buffer);
  // Reads a save record into a freshly constructed instance; false, reported, when the record is
  // damaged (the instance is then partly filled and should be freed).
  bool LoadState(IBuffer* buffer, bool addToObjectLists);

  // --- Collision tests (InstanceCollision.cpp, InstanceCollisionPair.cpp) ---
  // Box first, then the oriented box of a rotated-rectangle mask, then (when `precise` and the
  // mask is precise) the pixel mask. A destroyed or deferred instance meets nothing.
  bool CollidesWithPoint(float px, float py, bool precise);
  // The rectangle in either corner order.
  bool CollidesWithRectangle(float x1, float y1, float x2, float y2, bool precise);
  // The ellipse inscribed in the rectangle.
  bool CollidesWithEllipse(float x1, float y1, float x2, float y2, bool precise);
  bool CollidesWithLine(float x1, float y1, float x2, float y2, bool precise);
  // True when the two shapes meet; with refreshStale, stale boxes are recomputed first.
  bool Collision_Instance(CInstance* other, bool refreshStale);
  // This instance's skeleton (its bounding boxes) against the other's skeleton or, without one,
  // its sprite mask; the boxes reject first.
  bool CollidesWithSkeleton(CInstance* other, bool precise);
  // A skeleton with bounding boxes puts the box of its pose at the instance's transform into the
  // instance's box (precise, not stale); false, box untouched, otherwise.
  bool ComputeSkeletonBox();
  // The mask box scaled, rotated and placed at (x - 0.5, y - 0.5).
  void GetOrientedBox(OrientedBox* box) const;

  // --- Destroy (runtime/Files/Run/RunCommandChange.cpp) ---
  // Nothing once Destroy has begun (0x80); else Destroy and Clean Up run, the instance becomes
  // destroyed (0x1), is counted, and the cached room list it sits in is flagged stale.
  void DestroyWithEvents();

  // --- Spatial index (SpatialIndexInstance.cpp) ---
  // Links the instance at the head of the dirty list when the index may hold it.
  void QueueSpatialUpdate();
  // Links the instance at the head of the collision list when its object has collision events.
  void LinkForCollision();
  // Moves the instance's entry from oldBox to its current box (or enters it) when it belongs.
  void UpdateSpatialEntry(const RTreeRect& oldBox);
  void RemoveFromSpatialIndex();

  // --- With-statement gather list ---
  void WithListAppend();
  // As WithListAppend; answers whether the instance was on the list before.
  bool WithListMoveToTail();

  bool IsAlive() const { return (instanceFlags & INSTANCE_NOT_ALIVE) == 0; }
  bool IsSolid() const { return (instanceFlags & INSTANCE_SOLID) != 0; }
  // Sets the box-stale flag and queues a spatial update.
  void MarkBoxStale() {
    instanceFlags |= INSTANCE_BBOX_STALE;
    QueueSpatialUpdate();
  }

  // What the frame's walks read of every instance (the update's two walks, the draw's test),
  // together after the head's flags: a walk loads each instance's fewest cache lines.
  InstancePathState* pathState = nullptr;
  CSkeletonInstance* skeleton = nullptr;
  CObjectDef* object = nullptr;
  int32_t sprite_index = -1;
  float image_index = 0;
  float image_speed = 1.0f;
  float x = 0;
  float y = 0;
  float xprevious = 0;
  float yprevious = 0;
  float direction = 0;
  float speed = 0;
  float friction = 0;
  float gravity_direction = 270;
  float gravity = 0;
  float hspeed = 0;
  float vspeed = 0;
  // The rest of the picture, then what fewer passes read.
  float image_xscale = 1.0f;
  float image_yscale = 1.0f;
  float image_angle = 0;
  float image_alpha = 1.0f;
  uint32_t image_blend = 0xFFFFFF;
  int32_t object_index = 0;
  int64_t creationStamp = 0;
  CPhysicsObject* physicsObject = nullptr;
  KVObjectBase* sequenceInstance = nullptr;
  float sequenceHead = 0;
  float sequenceValue2 = 0;  // the sequence position before the last change
  float animationSpeedFactor = 1.0f;
  float xstart = 0;
  float ystart = 0;
  // Four consecutive floats in this order: the point walk loads them as one (KSLInstances.cpp).
  float bboxLeft = 0;
  float bboxTop = 0;
  float bboxRight = 0;
  float bboxBottom = 0;
  int32_t alarm[INSTANCE_ALARM_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int64_t deferredDestroyStamp = -1;
  CCode* creationCode = nullptr;
  CCode* preCreateCode = nullptr;
  CObjectDef* previousObject = nullptr;
  int32_t layerId = -1;
  int32_t mask_index = -1;
  int16_t stateWord = 2;  // no instance operation reads it
  CInstance* roomNext = nullptr;  // the room's active or deactivated list
  CInstance* roomPrevious = nullptr;
  InstanceListNode collisionNode;
  InstanceListNode dirtyNode;
  InstanceListNode withGatherNode;
  SLinkedList<CInstance>::Node* listNodes = nullptr;  // the object lists' nodes that hold it
  float depth = 0;
  float sortDepth = 0;
  float cachedFrameCount = -1.0f;
  int32_t lastCollisionPass = -1;

 private:
  void SpeedFromComponents();
  void ComponentsFromSpeed();
  void TakeObjectFlags(const CObjectDef* definition);
  InstancePathState* EnsurePathState();

  bool detached_ = false;  // PreFree has run: no list, index or container holds the instance
};

// The instance an object reference names, or null when it is not an instance.
inline CInstance* Instance_FromObject(KVObjectBase* object) {
  return static_cast<CInstance*>(InstanceHead_FromObject(object));
}

// The global event-pass counter that stamps new instances (the per-frame passes advance it).
extern int64_t g_PassStamp;
// The head of the with-statement gather list.
extern InstanceListNode g_WithGatherList;

// Forgets the shared "[[Instance]]" prototype when the collector drops its object container.
void Instance_ForgetSharedPrototype();
// Fills the value core's instance hooks (InstanceHooks.h) with the instance code; done as the
// program starts, by the instance and object-table code.
void Instance_FillCoreHooks();
// Destroys an instance's physics body when the instance is freed; null while no physics runs.
extern void (*g_InstanceFreePhysics)(CInstance* instance);
