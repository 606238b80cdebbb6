// The path-planning built-ins: thin handlers over the linear and potential-field planner and the
// motion grids (runtime/Files/Motion). The ones that build a path first check that it exists.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMotionPlanning.h"
#include "runtime/Files/Motion/Motion_Grid.h"
#include "runtime/Files/Motion/Motion_Planning.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIterator.h"
#include "runtime/Files/Path/Path_Main.h"
#include "runtime/Files/Room/Room_Main.h"

namespace {

// The answer is a real 1.0 or 0.0, so scripts receive a number and not a bool.
void SetYesNo(RValue* result, bool yes) { RValue_AssignReal(result, yes ? 1.0 : 0.0); }

// One null covers both "no room runs" and "self gives no instance", so callers need a single
// check. The room is tested first, and self is not looked at without one.
CInstance* RoomSelf(KVObjectBase* self) { return Run_CurrentRoom != nullptr ? Instance_FromObject(self) : nullptr; }

// On null the error has already been reported; callers just return and leave their result
// unwritten.
CPath* ExistingPath(int32_t index) {
  CPath* path = Path_Get(index);
  if (path == nullptr) Error_Report("Trying to assign to a non-existing path.");
  return path;
}

using StepPlanner = bool (*)(CInstance*, float, float, float, int32_t, bool);

// A step of `self`: the goal (args 0, 1), the speed (2) and the obstacles.
void PlanStep(RValue* result, KVObjectBase* self, RValue* args, int32_t target, bool checkAll, StepPlanner step) {
  // Without an instance the && stops before the goal and speed are read, the planner is not called
  // and the answer is 0.
  CInstance* instance = RoomSelf(self);
  SetYesNo(result, instance != nullptr && step(instance, KVGF(args, 0), KVGF(args, 1), KVGF(args, 2), target, checkAll));
}

// Argument 0 is the path index, so goal and speed sit one place later than in the step handlers.
// The path is looked up before the instance: a bad index is reported even while no room runs and
// writes no result, whereas a missing instance answers 0.
void LinearPath(RValue* result, KVObjectBase* self, RValue* args, int32_t target, bool checkAll) {
  CPath* path = ExistingPath(KVGI32(args, 0));
  if (path == nullptr) return;
  CInstance* instance = RoomSelf(self);
  SetYesNo(result, instance != nullptr &&
                       MP_LinearPath(instance, path, KVGF(args, 1), KVGF(args, 2), KVGF(args, 3), target, checkAll));
}

// Keeps the order of checks of LinearPath, but the planner takes one more value (argument 4) ahead
// of the target, which is why the callers read their last argument from index 5 and not 4.
void PotentialPath(RValue* result, KVObjectBase* self, RValue* args, int32_t target, bool checkAll) {
  CPath* path = ExistingPath(KVGI32(args, 0));
  if (path == nullptr) return;
  CInstance* instance = RoomSelf(self);
  SetYesNo(result, instance != nullptr && MP_PotentialPath(instance, path, KVGF(args, 1), KVGF(args, 2),
                                                           KVGF(args, 3), KVGF(args, 4), target, checkAll));
}

}  // namespace

namespace game_builtins {

// The plain forms test against MP_TARGET_ALL and let the script choose checkAll. The Object forms
// read a target from that same argument position and fix checkAll to true.
KV_BUILTIN(F_MpLinearStep) { PlanStep(result, self, args, MP_TARGET_ALL, KVGB(args, 3), MP_LinearStep); }
KV_BUILTIN(F_MpLinearStepObject) { PlanStep(result, self, args, KVGI32(args, 3), true, MP_LinearStep); }
KV_BUILTIN(F_MpPotentialStep) { PlanStep(result, self, args, MP_TARGET_ALL, KVGB(args, 3), MP_PotentialStep); }
KV_BUILTIN(F_MpPotentialStepObject) { PlanStep(result, self, args, KVGI32(args, 3), true, MP_PotentialStep); }
KV_BUILTIN(F_MpLinearPath) { LinearPath(result, self, args, MP_TARGET_ALL, KVGB(args, 4)); }
KV_BUILTIN(F_MpLinearPathObject) { LinearPath(result, self, args, KVGI32(args, 4), true); }
KV_BUILTIN(F_MpPotentialPath) { PotentialPath(result, self, args, MP_TARGET_ALL, KVGB(args, 5)); }
KV_BUILTIN(F_MpPotentialPathObject) { PotentialPath(result, self, args, KVGI32(args, 5), true); }

// Needs neither a room nor an instance, and writes no result.
KV_BUILTIN(F_MpPotentialSettings) { MP_PotentialSettings(KVGF(args, 0), KVGF(args, 1), KVGF(args, 2), KVGB(args, 3)); }

// The value Grid_Create returns is handed to the script as a real; the other grid handlers read it
// back with KVGI32 as their grid argument.
KV_BUILTIN(F_MpGridCreate) {
  RValue_AssignReal(result, Grid_Create(KVGI32(args, 0), KVGI32(args, 1), KVGI32(args, 2), KVGI32(args, 3),
                                        KVGI32(args, 4), KVGI32(args, 5)));
}

KV_BUILTIN(F_MpGridDestroy) { Grid_Destroy(KVGI32(args, 0)); }
KV_BUILTIN(F_MpGridClearAll) { Grid_ClearAll(KVGI32(args, 0)); }
KV_BUILTIN(F_MpGridClearCell) { Grid_ClearCell(KVGI32(args, 0), KVGI32(args, 1), KVGI32(args, 2)); }
KV_BUILTIN(F_MpGridAddCell) { Grid_AddCell(KVGI32(args, 0), KVGI32(args, 1), KVGI32(args, 2)); }

KV_BUILTIN(F_MpGridClearRectangle) {
  Grid_ClearRectangle(KVGI32(args, 0), KVGI32(args, 1), KVGI32(args, 2), KVGI32(args, 3), KVGI32(args, 4));
}
KV_BUILTIN(F_MpGridAddRectangle) {
  Grid_AddRectangle(KVGI32(args, 0), KVGI32(args, 1), KVGI32(args, 2), KVGI32(args, 3), KVGI32(args, 4));
}

KV_BUILTIN(F_MpGridGetCell) { RValue_AssignReal(result, Grid_GetCell(KVGI32(args, 0), KVGI32(args, 1), KVGI32(args, 2))); }

KV_BUILTIN(F_MpGridAddInstances) {
  const int32_t grid = KVGI32(args, 0);
  // Grid and room are checked before the target and the precise flag are read, so a failed check
  // ends the call without walking any instances.
  if (Grid_Get(grid) == nullptr || Run_CurrentRoom == nullptr) return;
  const int32_t target = KVGI32(args, 1);
  const bool precise = KVGB(args, 2);
  InstanceIterator walk;
  for (walk.Begin(target, self, other, false); KVObjectBase* at = walk.Current(); walk.Next()) {
    // The walk can yield objects that give no instance, and instances that are no longer alive;
    // both are skipped and leave the grid as it was.
    CInstance* instance = Instance_FromObject(at);
    if (instance != nullptr && instance->IsAlive()) Grid_AddInstance(grid, instance, precise);
  }
}

// Here the grid is argument 0 and the path argument 1, unlike the other path handlers. No instance
// is involved, so neither self nor a running room is checked.
KV_BUILTIN(F_MpGridPath) {
  CPath* path = ExistingPath(KVGI32(args, 1));
  if (path == nullptr) return;
  SetYesNo(result, Grid_Path(KVGI32(args, 0), path, KVGI32(args, 2), KVGI32(args, 3), KVGI32(args, 4),
                             KVGI32(args, 5), KVGB(args, 6)));
}

KV_BUILTIN(F_MpGridDraw) { Grid_Draw(KVGI32(args, 0)); }
KV_BUILTIN(F_MpGridToDsGrid) { Grid_ToDSGrid(KVGI32(args, 0), KVGI32(args, 1)); }

}  // namespace game_builtins
