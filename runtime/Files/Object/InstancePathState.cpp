// Path and timeline setters. The InstancePathState is made by the first write of any of these
// variables; until then the getters answer the "no path" values.
#include <new>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// NaN becomes 0, so the position stays a valid fraction of the path.
float ClampUnit(float value) {
  if (!(value >= 0.0f)) return 0.0f;
  return value > 1.0f ? 1.0f : value;
}

}  // namespace

InstancePathState* CInstance::EnsurePathState() {
  if (pathState == nullptr) pathState = new (KV_ALLOC(sizeof(InstancePathState))) InstancePathState();
  return pathState;
}

InstancePathState* CInstance::SetPathIndex(int32_t pathIndex) {
  EnsurePathState()->path_index = pathIndex;
  return pathState;
}

void CInstance::SetPathPosition(float position) { EnsurePathState()->path_position = ClampUnit(position); }
void CInstance::SetPathPositionPrevious(float position) {
  EnsurePathState()->path_positionprevious = ClampUnit(position);
}
void CInstance::SetPathSpeed(float pathSpeed) { EnsurePathState()->path_speed = pathSpeed; }
void CInstance::SetPathScale(float scale) { EnsurePathState()->path_scale = scale; }
void CInstance::SetPathOrientation(float degrees) { EnsurePathState()->path_orientation = degrees; }
void CInstance::SetPathEndAction(int32_t action) { EnsurePathState()->path_endaction = action; }
void CInstance::SetPathXStart(float value) { EnsurePathState()->pathXStart = value; }
void CInstance::SetPathYStart(float value) { EnsurePathState()->pathYStart = value; }
void CInstance::SetTimelineIndex(int32_t timelineIndex) { EnsurePathState()->timeline_index = timelineIndex; }
void CInstance::SetTimelinePosition(float position) { EnsurePathState()->timeline_position = position; }
void CInstance::SetTimelinePrevPosition(float position) {
  EnsurePathState()->timelinePreviousPosition = position;
}
void CInstance::SetTimelineSpeed(float timelineSpeed) { EnsurePathState()->timeline_speed = timelineSpeed; }
