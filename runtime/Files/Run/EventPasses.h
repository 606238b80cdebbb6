// The per-frame event passes of the update phase: Begin Step, Step and End Step, alarms,
// timelines, the legacy joystick events, the asynchronous events, collisions, and the room and
// view boundary events. The frame step calls them in its fixed order and applies the pending
// instance changes between them.
//
// Every pass that walks instances skips those that are dead (flags 0x100003) and those created
// while it runs: a pass takes a stamp from g_PassStamp (Instance.h), and an instance made
// after that carries a larger creation stamp. Passes walk only the objects listed for their event
// (Object_Lists.h) and each one's own instances, taking the next node before each dispatch, so an
// event may destroy or create instances freely. Main thread only.
#pragma once
#include <cstdint>

class CInstance;

// Takes the next pass stamp: answers the counter's value and advances it.
int64_t EventPass_TakeStamp();
// True when a pass holding `stamp` skips the instance (dead, or created during the pass).
bool EventPass_Skips(const CInstance* instance, int64_t stamp);
// Runs event (type, number) through Event_PerformOnInstance on every instance of every object
// listed for it, under one new stamp. The input passes raise their events through this.
void EventPass_PerformForListed(int32_t type, int32_t number);

// Step event `number`: 1 Begin Step, 0 Step, 2 End Step.
void HandleStep(int32_t number);
// Counts every running alarm down by one and fires those that reach 0.
void HandleAlarm();
// Runs the timeline moments the instances' timeline positions pass over, and advances them.
void HandleTimelines();

// The legacy joystick events (mouse event numbers 16..28 and 31..43).
void HandleJoystick();
// Looks for joysticks again (a device change); waits for the first pass when it has not yet
// decided whether joystick events are wanted.
void Joystick_Detect();

// Delivers the asynchronous event list (AsyncEventList.h): progress and completed events.
void HandleAsync();
// Raises Other event `number` (60..75, not 65) on every instance that has it, with no room gate
// and no exception handler: a script error leaves through the pass to the tick.
void Async_Dispatch(int32_t number);

// Finds the instance pairs whose boxes meet and whose objects have a collision event between
// them, then dispatches each pair.
void HandleCollision();
// Runs the collision events of a pair that collides, with the solid push-back around them.
void Collision_DispatchPair(CInstance* a, CInstance* b);

// Outside Room, Intersect Boundary, Outside View 0..7 and Boundary View 0..7.
void HandleOther();

// --- Devices and views the passes read ----------------------------------------------------------

// A joystick's position as the multimedia joystick query reports it: axes 0..65535, centre
// 32768; bit b-1 of the mask is button b.
struct JoystickPosition {
  uint32_t x;
  uint32_t y;
  uint32_t buttons;
};
// The joystick query; the gamepad code fills it. Null reads as "no joystick".
struct JoystickQuery {
  bool (*readPosition)(int32_t joystick, JoystickPosition* out) = nullptr;
};
extern JoystickQuery g_JoystickQuery;
// Bit 0 joystick 1 present, bit 1 joystick 2, bit 16 a request to detect again.
extern uint32_t g_JoystickPresence;
constexpr uint32_t JOYSTICK_DETECT_REQUEST = 0x10000;
// Forgets the joystick state: presence back to "detect", the wanted test not yet made.
void Joystick_Reset();

// The cameras of version-2 views; the camera code fills it. Null reads as "no camera".
struct ViewCameraQuery {
  // The inverse view-projection matrix (16 floats, row vectors) of camera `id`, brought up to
  // date first when stale; false when the camera does not exist.
  bool (*inverseViewProjection)(int32_t cameraId, float matrix[16]) = nullptr;
};
extern ViewCameraQuery g_ViewCameraQuery;

// --- Collision pass state -----------------------------------------------------------------------

// The number of collision passes run so far; an instance's lastCollisionPass says in which pass
// it was last the searching side.
extern int32_t g_CollisionPassNumber;
// Counters of the pass running now (reset after each pass's search).
extern int32_t g_CollisionTreeHits;
extern int32_t g_CollisionCount;
