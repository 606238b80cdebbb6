// instance_position and its list form, position_empty, position_meeting, position_destroy and
// position_change. position_meeting runs on the game's main road (a die's hover test every step),
// so it searches the spatial index itself and stops at the first hit.
#include <cmath>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Function/FunctionGame.h"
#include "runtime/Files/Function/FunctionGameListForm.h"
#include "runtime/Files/Function/FunctionGameSupport.h"
#include "runtime/Files/Run/RunCommandCollision.h"

namespace {

struct PositionMeetingSearch {
  int32_t target;
  float x;
  float y;
  bool found;
};

// The visit of position_meeting's tree search: false (stop) at the first instance of the target
// whose shape holds the point.
bool PositionMeeting_Visit(CInstance* instance, void* context) {
  auto* search = static_cast<PositionMeetingSearch*>(context);
  if (instance->objectKind != OBJECT_KIND_INSTANCE || !instance->IsAlive()) return true;
  if (!Collision_InstanceMatchesTarget(instance, search->target)) return true;
  // The tree must not change during the search: a stale box is recomputed without touching the
  // entry and queued for the next flush.
  if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) {
    instance->Compute_BoundingBox(false);
    instance->dirtyNode.LinkAtHead(&g_InstanceDirtyList);
  }
  search->found = instance->CollidesWithPoint(search->x, search->y, true);
  return !search->found;
}

bool PositionMeeting(KVObjectBase* self, KVObjectBase* other, float x, float y, int32_t target) {
  if (target == -1 && self != nullptr) {
    if (const CInstance* instance = Instance_FromObject(self)) target = instance->id;
  } else if (target == -2 && other != nullptr) {
    if (const CInstance* instance = Instance_FromObject(other)) target = instance->id;
  }
  if (Run_CurrentRoom == nullptr) return false;
  CObjectDef* object = nullptr;
  const int32_t mode = Collision_PrepareTarget(target, &object);
  if (mode == COLLISION_TARGET_NOTHING) return false;
  if (mode == COLLISION_TARGET_EACH) return Command_PositionMeeting(x, y, target);
  InstanceTree_FlushDirty();
  float point[2] = {x, y};
  if (g_Options.IntegerCollisionPositions) {
    point[0] = std::trunc(x);
    point[1] = std::trunc(y);
  }
  PositionMeetingSearch search{target, x, y, false};
  InstanceTree_Get()->Search(point, point, &PositionMeeting_Visit, &search, InstanceTree_KindsOfTarget(target));
  return search.found;
}

}  // namespace

bool KVC_PositionMeeting(KVObjectBase* self, KVObjectBase* other, float x, float y, int32_t target) {
  return PositionMeeting(self, other, x, y, target);
}

namespace game_builtins {

KV_BUILTIN(F_InstancePosition) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  Game_SetInstanceOrNoone(result, Command_InstancePosition(x, y, KVGI32(args, 2), nullptr));
}

KV_BUILTIN(F_InstancePositionList) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  const int32_t target = KVGI32(args, 2);
  RunListForm(result, args, 3, x, y, [&](CDS_List* found) { Command_InstancePosition(x, y, target, found); });
}

KV_BUILTIN(F_PositionEmpty) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  RValue_AssignReal(result, Command_PositionMeeting(x, y, -3) ? 0.0 : 1.0);
}

KV_BUILTIN(F_PositionMeeting) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  RValue_AssignBool(result, PositionMeeting(self, other, x, y, KVGI32(args, 2)) ? 1 : 0);
}

KV_BUILTIN(F_PositionDestroy) { Command_PositionDestroy(KVGF(args, 0), KVGF(args, 1)); }

KV_BUILTIN(F_PositionChange) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  Command_PositionChange(x, y, KVGI32(args, 2), KVGB(args, 3));
}

}  // namespace game_builtins
