// HandleOther: the Other events that depend on where an instance is. Outside Room fires once per
// exit (flag 0x2000 remembers that the instance was outside at the last test); Intersect
// Boundary fires in every frame in which any part of the instance lies beyond an edge.
#include "runtime/Files/Run/EventPassBoundary.h"

#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/EventPassWalk.h"
#include "runtime/Platform/ProfilerSections.h"

namespace {

void OutsideRoom(float width, float height) {
  EventPass_ForEachListedInstance(EVENT_OTHER, EVENT_OTHER_OUTSIDE, EventPass_TakeStamp(), [=](CInstance* instance) {
    const InstanceExtent e = EventPass_ExtentOf(instance);
    const bool outside = e.right < 0 || e.left > width || e.bottom < 0 || e.top > height;
    if (!outside) {
      instance->instanceFlags &= ~INSTANCE_OUTSIDE_ROOM;
      return;
    }
    if ((instance->instanceFlags & INSTANCE_OUTSIDE_ROOM) == 0) {
      Event_PerformOnInstance(instance, instance, EVENT_OTHER, EVENT_OTHER_OUTSIDE);
    }
    instance->instanceFlags |= INSTANCE_OUTSIDE_ROOM;
  });
}

void IntersectBoundary(float width, float height) {
  EventPass_ForEachListedInstance(EVENT_OTHER, EVENT_OTHER_BOUNDARY, EventPass_TakeStamp(), [=](CInstance* instance) {
    const InstanceExtent e = EventPass_ExtentOf(instance);
    if (e.left < 0 || e.right > width || e.top < 0 || e.bottom > height) {
      Event_PerformOnInstance(instance, instance, EVENT_OTHER, EVENT_OTHER_BOUNDARY);
    }
  });
}

}  // namespace

void HandleOther() {
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr) return;
  ProfilerMarkerScope profile(PROFILER_HANDLE_OTHER);
  const float width = static_cast<float>(room->width), height = static_cast<float>(room->height);
  OutsideRoom(width, height);
  IntersectBoundary(width, height);
  EventPass_ViewEvents(room);
}
