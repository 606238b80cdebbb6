// The update phase: every kind of event in its fixed order. After each group from Begin Step on,
// the queued list changes are applied, and a pending room change ends the phase there, so no
// later group runs in a room that is about to be left.
#include "runtime/Files/IO/InputEvents.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomActiveWalk.h"
#include "runtime/Files/Run/EventPasses.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Run/RunFrameTimingBar.h"
#include "runtime/Files/Run/RunPendingChanges.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Run/TimeSource.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/ProfilerSections.h"

namespace {

constexpr int32_t kSequenceBeginStep = 1;
constexpr int32_t kSequenceStep = 0;
constexpr int32_t kSequenceEndStep = 2;

// What the first step saw, so later groups can be skipped when nothing needs them.
struct FrameActivity {
  bool anyTimeline = false;
  bool anyPath = false;
};

// The group boundary: queued changes applied; true when a room change ends the update.
bool GroupEnds() {
  UpdateActiveLists();
  if (g_RunFrameHooks.pollAudioStreams != nullptr) g_RunFrameHooks.pollAudioStreams();
  return g_PendingRoom != kRoomChangeNone;
}

// Previous positions, path positions and image animation, in list order.
FrameActivity AdvanceInstances(CRoom* room) {
  FrameActivity seen;
  Room_WalkActive(room, [&](CInstance* at) {  // Animation End may move or destroy this one
    at->xprevious = at->x;
    at->yprevious = at->y;
    if (at->pathState != nullptr) {
      at->pathState->path_positionprevious = at->pathState->path_position;
      seen.anyPath = seen.anyPath || at->pathState->path_index >= 0;
    }
    seen.anyTimeline = seen.anyTimeline || (at->instanceFlags & INSTANCE_TIMELINE_RUNNING) != 0;
    at->AdvanceImage();
  });
  return seen;
}

int32_t PhysicsFrameRate(const CRoom* room) {
  return LayoutGeneration2 ? static_cast<int32_t>(GameSpeed_GetFPS(&g_GameSpeed)) : room->speed;
}

// Friction and gravity, a step along the path (End of Path when it ends), then the speed.
void MoveInstances(CRoom* room) {
  const int64_t stamp = EventPass_TakeStamp();
  Room_WalkActive(room, [&](CInstance* at) {
    if (at->HoldsStill()) return;
    at->ApplyFrictionAndGravity();
    // An instance made by an End of Path event in this pass still moves, but gets no End of Path.
    if (at->StepPath() && !EventPass_Skips(at, stamp)) {
      Event_PerformOnInstance(at, at, EVENT_OTHER, EVENT_OTHER_END_OF_PATH);
    }
    at->SetPosition(at->x + at->hspeed, at->y + at->vspeed);
  });
}

void SequenceStepEvent(CRoom* room, int32_t number) {
  if (g_RunFrameHooks.sequenceStepEvent != nullptr) g_RunFrameHooks.sequenceStepEvent(room, number);
}

void Call(void (*hook)()) {
  if (hook != nullptr) hook();
}

// The groups from Begin Step on; returns at the first boundary that finds a room change.
void RunGroups(CRoom* room, const FrameActivity& seen) {
  const RunFrameHooks& hooks = g_RunFrameHooks;
  HandleStep(EVENT_STEP_BEGIN);
  if (GroupEnds()) return;
  Call(hooks.networkProcessEvents);
  if (GroupEnds()) return;
  if (seen.anyTimeline) HandleTimelines();
  if (GroupEnds()) return;
  TimeSources_Step();
  if (GroupEnds()) return;
  HandleAlarm();
  if (GroupEnds()) return;
  Event_KeyboardPass();
  if (GroupEnds()) return;
  HandleJoystick();
  if (GroupEnds()) return;
  Event_MousePass();
  if (GroupEnds()) return;

  if (hooks.stepLayerEffects != nullptr) hooks.stepLayerEffects(room);
  if (hooks.sequenceUpdate != nullptr) hooks.sequenceUpdate(room);
  SequenceStepEvent(room, kSequenceStep);
  HandleStep(EVENT_STEP_NORMAL);
  if (GroupEnds()) return;

  Call(hooks.sequenceBroadcastMessages);
  {
    ProfilerMarkerScope profile(PROFILER_HANDLE_INSTANCE_MOVEMENT);
    if (room->physicsWorld != nullptr && hooks.physicsWorldUpdate != nullptr) {
      hooks.physicsWorldUpdate(room->physicsWorld, PhysicsFrameRate(room), seen.anyPath);
    } else {
      MoveInstances(room);
    }
  }
  if (GroupEnds()) return;
  HandleOther();
  if (GroupEnds()) return;
  HandleAsync();
  if (GroupEnds()) return;
  // A physics world reports its contacts in its own step.
  if (room->physicsWorld == nullptr) HandleCollision();
  if (GroupEnds()) return;
  SequenceStepEvent(room, kSequenceEndStep);
  HandleStep(EVENT_STEP_END);
  if (GroupEnds()) return;
  Call(hooks.particleUpdateAll);
  GroupEnds();
}

}  // namespace

void Run_Update() {
  RunFrameTimingBar bar(kBarUpdate, "Update");
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr) return;
  const FrameActivity seen = AdvanceInstances(room);
  if (LayoutGeneration2) room->UpdateLayers();
  SequenceStepEvent(room, kSequenceBeginStep);
  RunGroups(room, seen);
}
