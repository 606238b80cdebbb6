// Gesture recognition: the presses of mouse button 1 on the ten input devices become taps,
// double taps, drags with flicks, two-finger pinches and rotations. Each recognised step is a
// Gesture event (type 13, number = the event kind) delivered to the instances under the
// gesture's position, and as number 64 + kind to every instance whose object has that global
// event, with the details in the map `event_data` names. Distances are in inches (pixels over
// the screen's DPI), times in microseconds. Main thread only.
#pragma once
#include <cstdint>

// Event kinds (instance event numbers; the global event is GESTURE_GLOBAL + kind).
enum GestureEventKind : int32_t {
  GESTURE_TAP = 0,
  GESTURE_DOUBLE_TAP = 1,
  GESTURE_DRAG_START = 2,
  GESTURE_DRAGGING = 3,
  GESTURE_DRAG_END = 4,
  GESTURE_FLICK = 5,
  GESTURE_PINCH_START = 6,
  GESTURE_PINCH_IN = 7,
  GESTURE_PINCH_OUT = 8,
  GESTURE_PINCH_END = 9,
  GESTURE_ROTATE_START = 10,
  GESTURE_ROTATING = 11,
  GESTURE_ROTATE_END = 12,
};
constexpr int32_t GESTURE_EVENT_KINDS = 13;
constexpr int32_t GESTURE_GLOBAL = 64;

// The thresholds scripts tune (process-wide, never reset).
struct GestureSettings {
  int64_t dragTime = 160000;         // microseconds
  float dragDistance = 0.1f;         // inches
  float flickSpeed = 2.0f;           // inches per second
  int64_t doubleTapTime = 100000;
  float doubleTapDistance = 0.1f;
  float pinchDistance = 0.1f;
  float pinchAngleTowards = 45.0f;   // degrees
  float pinchAngleAway = 45.0f;
  float pinchOppositeAngle = 45.0f;  // not script-visible
  float rotateAngle = 5.0f;
  int64_t rotateTime = 160000;
  bool tapCount = true;
};
extern GestureSettings g_GestureSettings;

// The per-frame step of the mouse-event pass, at the time of Timing_Time.
void Gesture_Update();
// The same at a given time (tests drive it with their own clock).
void Gesture_Step(int64_t now);
// Deletes every gesture and tracker and frees the pending events with their maps; the next step
// counts the objects' gesture events again.
void Gesture_Shutdown();
// The gesture built-ins (the interaction group).
void Gesture_RegisterFunctions();
