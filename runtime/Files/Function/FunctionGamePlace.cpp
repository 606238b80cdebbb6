// place_free, place_empty, place_meeting, place_snapped, instance_place and its list form, and the
// distances from `self`'s box. The place queries move `self` for the test and back.
#include <cmath>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIterator.h"
#include "runtime/Files/Function/FunctionGame.h"
#include "runtime/Files/Function/FunctionGameListForm.h"
#include "runtime/Files/Function/FunctionGameSupport.h"
#include "runtime/Files/Run/RunCommandCollision.h"

namespace {

void SetYesNo(RValue* result, bool yes) { RValue_AssignReal(result, yes ? 1.0 : 0.0); }

// -1 and -2 name `self` and `other` by id when they are instances.
int32_t TranslateSelfOther(int32_t target, KVObjectBase* self, KVObjectBase* other) {
  // A self that is no instance leaves -1 in place, so the query then gets the number itself rather
  // than an id.
  if (target == -1 && self != nullptr) {
    if (const CInstance* instance = Instance_FromObject(self)) return instance->id;
  }
  if (target == -2 && other != nullptr) {
    if (const CInstance* instance = Instance_FromObject(other)) return instance->id;
  }
  return target;
}

// True when value lies on a multiple of snap (a snap of 0 or less always holds).
bool OnGrid(double value, double snap) {
  // The negated test also catches a NaN snap, and it keeps a zero from becoming the divisor below.
  if (!(snap > 0)) return true;
  // With snap 16, a value of 47.9995 gives nearest 3 and a remainder of 0.0005, so it is on the
  // grid; 40 is 8 away from 32 and is not.
  const double nearest = std::nearbyint(value / snap);
  return std::fabs(value - nearest * snap) < 0.001;
}

}  // namespace

bool KVC_PlaceFree(KVObjectBase* self, float x, float y) { return Command_PlaceFree(self, x, y); }

namespace game_builtins {

KV_BUILTIN(F_PlaceFree) { SetYesNo(result, Command_PlaceFree(self, KVGF(args, 0), KVGF(args, 1))); }

KV_BUILTIN(F_PlaceEmpty) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  // The target is optional: without it the query gets -3, the same number position_empty passes.
  const int32_t target = argc == 3 ? KVGI32(args, 2) : -3;
  SetYesNo(result, Command_PlaceEmpty(self, x, y, target));
}

KV_BUILTIN(F_PlaceMeeting) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  // Translated here because Command_PlaceMeeting is given self but not other, so it could not
  // resolve -2 from its arguments.
  const int32_t target = TranslateSelfOther(KVGI32(args, 2), self, other);
  // A target of -4 is noone: the answer is 0 and no query runs.
  SetYesNo(result, target != -4 && Command_PlaceMeeting(self, target, x, y));
}

KV_BUILTIN(F_PlaceSnapped) {
  const double hsnap = KVGR(args, 0), vsnap = KVGR(args, 1);
  const CInstance* instance = Instance_FromObject(self);
  // Both axes must hold. A self that is no instance answers 0, even when both snaps are 0.
  SetYesNo(result, instance != nullptr && OnGrid(instance->x, hsnap) && OnGrid(instance->y, vsnap));
}

KV_BUILTIN(F_InstancePlace) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  Game_SetInstanceOrNoone(result, Command_InstancePlace(self, x, y, KVGI32(args, 2), nullptr));
}

KV_BUILTIN(F_InstancePlaceList) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  const int32_t target = KVGI32(args, 2);
  // Argument 3 is the list and 4 the ordered flag. Passing x and y as the origin sorts by distance
  // from the tested place, not from where self stands.
  RunListForm(result, args, 3, x, y, [&](CDS_List* found) { Command_InstancePlace(self, x, y, target, found); });
}

KV_BUILTIN(F_DistanceToPoint) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  RValue_AssignReal(result, Instance_BoxDistanceToPoint(Instance_FromObject(self), x, y));
}

KV_BUILTIN(F_DistanceToObject) {
  const int32_t target = KVGI32(args, 0);
  // Doubles as the answer when no candidate is found and as a ceiling, since a greater distance
  // never replaces it.
  double nearest = GAME_NO_DISTANCE;
  CInstance* instance = Instance_FromObject(self);
  if (instance != nullptr) {
    InstanceIterator walk;
    for (walk.Begin(target, self, other, false); KVObjectBase* at = walk.Current(); walk.Next()) {
      CInstance* candidate = Instance_FromObject(at);
      // Self can be among the instances of the target; it is left out so that it cannot count as
      // its own nearest neighbour.
      if (candidate == nullptr || candidate == instance || !candidate->IsAlive()) continue;
      const double distance = Instance_BBoxDistance(candidate, instance);
      if (distance < nearest) nearest = distance;
    }
  }
  RValue_AssignReal(result, nearest);
}

}  // namespace game_builtins
