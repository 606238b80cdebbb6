// The timeline pass: each running timeline runs the moments its position passes over in this
// step and moves on by its speed. Forward it runs the moments in [p, p + v); backward those in
// (p + v, p], latest first, so a moment runs once whichever way the timeline goes.
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/EventPasses.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"

namespace {

// The timeline the instance runs, when it has moments to run.
const CTimeLine* RunningTimeline(const CInstance* instance) {
  if ((instance->instanceFlags & INSTANCE_TIMELINE_RUNNING) == 0) return nullptr;
  const InstancePathState* state = instance->pathState;
  if (state == nullptr || state->timeline_index < 0) return nullptr;
  const CTimeLine* line = TimeLine_Get(state->timeline_index);
  return line != nullptr && line->GetMomentCount() > 0 ? line : nullptr;
}

void RunMoment(CInstance* instance, int32_t timeline, int32_t moment) {
  Event_PerformTimelineMoment(instance, instance, timeline, moment);
}

void StepTimeline(CInstance* instance, const CTimeLine* line) {
  InstancePathState& state = *instance->pathState;
  const int32_t timeline = state.timeline_index;
  const float p = state.timeline_position, v = state.timeline_speed, q = state.timelinePreviousPosition;
  const float next = p + v;
  if (v == 0) {
    // Standing still: the moments a script's jump of the position passed over.
    for (int32_t m = line->FindMomentIndex(q), end = line->FindMomentIndex(next); m < end; ++m) {
      RunMoment(instance, timeline, m);
    }
  } else if (v > 0) {
    for (int32_t m = line->FindMomentIndex(p), end = line->FindMomentIndex(next); m < end; ++m) {
      RunMoment(instance, timeline, m);
    }
  } else if (v < 0) {  // a NaN speed runs no moment
    for (int32_t m = line->FindLastMomentAtOrBefore(p), end = line->FindLastMomentAtOrBefore(next); m > end; --m) {
      RunMoment(instance, timeline, m);
    }
  }
  // A moment that moved the position keeps its jump; otherwise the timeline moves on.
  if (state.timeline_position == p) state.timeline_position = next;
  state.timelinePreviousPosition = p;
  // A moment may have deleted the timeline: look it up again.
  line = TimeLine_Get(timeline);
  if (line != nullptr && line->GetMomentCount() > 0 && (instance->instanceFlags & INSTANCE_TIMELINE_LOOP) != 0) {
    const float lastTime = static_cast<float>(line->GetMomentTime(line->GetMomentCount() - 1));
    if (v >= 0 && state.timeline_position > lastTime) state.timeline_position = 0;
    else if (v < 0 && state.timeline_position < 0) state.timeline_position = lastTime;
  }
}

}  // namespace

void HandleTimelines() {
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr) return;
  const int64_t stamp = EventPass_TakeStamp();
  for (CInstance* instance = room->activeFirst; instance != nullptr;) {
    CInstance* next = instance->roomNext;  // a moment may move or destroy this one
    if (!EventPass_Skips(instance, stamp)) {
      if (const CTimeLine* line = RunningTimeline(instance)) StepTimeline(instance, line);
    }
    instance = next;
  }
}
