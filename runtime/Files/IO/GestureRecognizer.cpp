// The recogniser's frame step: trackers, gesture updates, the event queue and its dispatch, new
// presses, then pinch and rotate detection.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Function/OsQueries.h"
#include "runtime/Files/Function/VexoFunctions.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/IO/Gesture.h"
#include "runtime/Files/IO/GestureTypes.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Run/EventPassWalk.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Platform/Timing.h"

// Turns the state of button 1 on the input devices into gesture events, one step at a time. A step
// frees the previous step's events, refreshes the trackers, lets the gestures update and queue
// events, dispatches that queue and drops finished gestures. Only then does it look for unclaimed
// presses, pinches and rotations, so a gesture made there gets its first Update in the next step.
// Everything shares g_Gestures; the functions after the step are helpers through which the gesture
// kinds queue events, add successors, convert positions and fill maps.
GestureSettings g_GestureSettings;
GestureRecognizer g_Gestures;

namespace {

bool ButtonDown(int32_t device) { return IO_MouseButtonDown(1, device) != 0; }

// Sums the instance and the global numbers of each kind; a total of zero lets Gesture_Step return
// before it does any work.
int32_t CountGestureEventObjects() {
  int32_t count = 0;
  for (int32_t kind = 0; kind < GESTURE_EVENT_KINDS; ++kind) {
    count += ObjectLists_Count(EVENT_GESTURE, kind);
    count += ObjectLists_Count(EVENT_GESTURE, GESTURE_GLOBAL + kind);
  }
  return count;
}

// The maps outlive their dispatch and are destroyed at the start of the next step or at shutdown.
// A negative index means the event has no map.
void FreeEvents() {
  DsMutexLock lock;
  for (GestureEvent& event : g_Gestures.events) {
    if (event.map >= 0) DS_MapDestroyIndex(event.map);
  }
  g_Gestures.events.clear();
}

bool HasTracker(int32_t device) {
  for (const auto& tracker : g_Gestures.trackers) {
    if (tracker->device == device) return true;
  }
  return false;
}

// A released tracker lives one frame more, so gestures see the release.
void UpdateTrackers(int64_t now) {
  auto& trackers = g_Gestures.trackers;
  for (size_t i = 0; i < trackers.size();) {
    CTouchTracker& tracker = *trackers[i];
    if (tracker.released) {
      // Erasing moves the next tracker into position i, so i must not advance here.
      trackers.erase(trackers.begin() + ptrdiff_t(i));
      continue;
    }
    if (ButtonDown(tracker.device)) {
      tracker.AddSample(now, Input_DeviceRawX(tracker.device), Input_DeviceRawY(tracker.device));
    } else {
      tracker.released = true;
      tracker.releaseTime = now;
    }
    ++i;
  }
  for (int32_t device = 0; device < IO_DEVICE_COUNT; ++device) {
    if (!ButtonDown(device) || HasTracker(device)) continue;
    auto tracker = std::make_unique<CTouchTracker>();
    tracker->device = device;
    // A new id for each press keeps a two-finger gesture that still holds an old id from picking
    // up a later press on the same device.
    tracker->id = g_Gestures.nextTrackerId++;
    tracker->AddSample(now, Input_DeviceRawX(device), Input_DeviceRawY(device));
    // Pinch detection measures each finger's travel from this sample, which stays fixed while the
    // ring overwrites old ones.
    tracker->first = tracker->Latest();
    trackers.push_back(std::move(tracker));
  }
}

void Perform(CInstance* instance, int32_t number) {
  Event_PerformOnInstance(instance, instance, EVENT_GESTURE, number);
}

void Dispatch() {
  for (size_t e = 0; e < g_Gestures.events.size(); ++e) {
    // An event may make gestures emit nothing, but copy what is needed: handlers run scripts.
    const int32_t kind = g_Gestures.events[e].kind;
    const std::vector<int32_t> instances = g_Gestures.events[e].instances;
    // One stamp serves both the deliveries by id and the global walk of this event.
    const int64_t stamp = EventPass_TakeStamp();
    Event_DataMap = g_Gestures.events[e].map;
    for (int32_t id : instances) {
      // The queue holds ids, not pointers, because an earlier handler may have removed the
      // instance; an id that is no longer found is skipped.
      CInstance* instance = Instance_FindById(id);
      if (instance == nullptr || EventPass_Skips(instance, stamp) ||
          !Object_HasEvent(instance->object, EVENT_GESTURE, kind)) {
        continue;
      }
      Perform(instance, kind);
    }
    EventPass_ForEachListedInstance(EVENT_GESTURE, GESTURE_GLOBAL + kind, stamp,
                                    [kind](CInstance* instance) { Perform(instance, GESTURE_GLOBAL + kind); });
    Event_DataMap = -1;
  }
}

bool DeviceInUse(int32_t device) {
  for (const auto& gesture : g_Gestures.gestures) {
    if (gesture->UsesDevice(device)) return true;
  }
  return false;
}

}  // namespace

void Gesture_Update() { Gesture_Step(Timing_Time()); }

void Gesture_Step(int64_t now) {
  GestureRecognizer& g = g_Gestures;
  if (!LayoutGeneration2) return;
  // A negative count means not counted yet. The result is kept until Gesture_Shutdown sets it back
  // to -1.
  if (g.gestureEventObjects < 0) g.gestureEventObjects = CountGestureEventObjects();
  if (g.gestureEventObjects == 0) return;
  FreeEvents();
  const double dpiX = OS_DpiX(), dpiY = OS_DpiY();
  // The fallback keeps the inch conversions from dividing by zero: at 96 DPI, 48 pixels are 0.5
  // inch.
  g.dpiX = dpiX > 0 ? float(dpiX) : 96.0f;
  g.dpiY = dpiY > 0 ? float(dpiY) : 96.0f;
  UpdateTrackers(now);
  // Gestures made during the walk are appended and updated in this same walk.
  for (size_t i = 0; i < g.gestures.size(); ++i) {
    // The gesture stays at its address when Update appends others: growing the vector moves the
    // unique_ptrs, not what they own.
    CGesture* gesture = g.gestures[i].get();
    gesture->Update(now);
    // Set after Update, so inside Update the difference to now is the time since the last step, or
    // zero for a gesture made in this walk.
    gesture->lastUpdateTime = now;
  }
  Dispatch();
  // Must come before the search for new presses, or a finished gesture would still claim its
  // device for this step.
  std::erase_if(g.gestures, [](const std::unique_ptr<CGesture>& gesture) {
    return gesture->state == GESTURE_STATE_FINISHED;
  });
  for (int32_t device = 0; device < IO_DEVICE_COUNT; ++device) {
    if (!ButtonDown(device) || DeviceInUse(device)) continue;
    Gesture_Add(std::make_unique<CGestureUnknown>(device, now, Input_DeviceRawX(device), Input_DeviceRawY(device)));
  }
  Gesture_DetectPinches(now);
  Gesture_DetectRotations(now);
}

void Gesture_Shutdown() {
  FreeEvents();
  g_Gestures.gestures.clear();
  g_Gestures.trackers.clear();
  g_Gestures.gestureEventObjects = -1;
}

// --- Shared by the gesture kinds ----------------------------------------------------------------

void Gesture_Emit(const CGesture* gesture, int32_t kind, int32_t map) {
  // The event takes the instance ids as they are now; a later CollectInstances or the end of the
  // gesture does not change it.
  g_Gestures.events.push_back({kind, map, gesture->instances});
}

void Gesture_Add(std::unique_ptr<CGesture> gesture) { g_Gestures.gestures.push_back(std::move(gesture)); }

// Gives null once the tracker is erased, which happens one step after its release.
const CTouchTracker* Gesture_FindTracker(int32_t id) {
  for (const auto& tracker : g_Gestures.trackers) {
    if (tracker->id == id) return tracker.get();
  }
  return nullptr;
}

float Gesture_InchesX(float pixels) { return pixels / g_Gestures.dpiX; }
float Gesture_InchesY(float pixels) { return pixels / g_Gestures.dpiY; }
float Gesture_Inches(float dx, float dy) { return std::hypot(Gesture_InchesX(dx), Gesture_InchesY(dy)); }

void Gesture_ToRoom(int32_t view, float x, float y, float* rx, float* ry) {
  int32_t ix = 0, iy = 0;
  // A negative view, or a view that cannot convert the point, falls back to the window's own
  // conversion. Fractions are cut off first: 10.7 becomes 10.
  if (view < 0 || !Window_ViewToRoom(view, int32_t(x), int32_t(y), &ix, &iy)) {
    Window_ToRoomCoordinates(int32_t(x), int32_t(y), &ix, &iy);
  }
  *rx = float(ix);
  *ry = float(iy);
}

void Gesture_ToGui(float x, float y, float* gx, float* gy) { Display_WindowToGui(x, y, gx, gy); }

int32_t Gesture_NewMap() { return DS_MapCreateIndex(0); }

void Gesture_MapPut(int32_t map, const char* key, double value) { DS_MapAddRealSafe(map, key, value); }

CGesture::CGesture(int32_t kind) : id(g_Gestures.nextGestureId++), kind(kind) {}

// With add false the list starts afresh; with add true the result is the union over several event
// numbers, each id once. The hit test uses the room point found without a view.
void CGesture::CollectInstances(int32_t number, float x, float y, bool add) {
  if (!add) instances.clear();
  float rx = 0, ry = 0;
  Gesture_ToRoom(-1, x, y, &rx, &ry);
  EventPass_ForEachListedInstance(EVENT_GESTURE, number, EventPass_TakeStamp(), [&](CInstance* instance) {
    if (!instance->CollidesWithPoint(rx, ry, true)) return;
    if (add && std::find(instances.begin(), instances.end(), instance->id) != instances.end()) return;
    instances.push_back(instance->id);
  });
}

void CTouchTracker::AddSample(int64_t now, int32_t rawX, int32_t rawY) {
  TouchSample sample{now, rawX, rawY, Gesture_InchesX(float(rawX)), Gesture_InchesY(float(rawY)), 0, 0};
  if (Count() > 0) {
    const TouchSample& previous = Latest();
    // Two samples with the same time leave the velocity at zero instead of dividing by it.
    // Otherwise 0.1 inch in 16000 microseconds gives 6.25 inches per second.
    if (now != previous.time) {
      const float seconds = float(now - previous.time) / 1e6f;
      sample.velocityX = (sample.x - previous.x) / seconds;
      sample.velocityY = (sample.y - previous.y) / seconds;
    }
  }
  ring[write] = sample;
  write = (write + 1) % kRing;
  // When the ring is full the oldest sample gives way, so write never rests on oldest after an
  // add. One place stays free: a ring of 4 would hold 3 samples.
  if (write == oldest) oldest = (oldest + 1) % kRing;
}
