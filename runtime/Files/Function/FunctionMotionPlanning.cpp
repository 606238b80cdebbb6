// The path-planning built-ins: thin handlers over the linear and potential-field planner and the
// motion grids (runtime/Files/Path). The ones that build a path first check that it exists.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMotionPlanning.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIterator.h"
#include "runtime/Files/Path/MotionGrid.h"
#include "runtime/Files/Path/MotionPlanning.h"
#include "runtime/Files/Path/Path.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

constexpr int32_t kAll = -3;

void SetYesNo(RValue* result, bool yes) { RValue_AssignReal(result, yes ? 1.0 : 0.0); }

CInstance* RoomSelf(KVObjectBase* self) { return Run_CurrentRoom != nullptr ? Instance_FromObject(self) : nullptr; }

CPath* ExistingPath(int32_t index) {
  CPath* path = Path_Get(index);
  if (path == nullptr) Error_Report("Trying to assign to a non-existing path.");
  return path;
}

// A step of `self`: the goal (args 0, 1), the speed (2) and the obstacles.
template <typename Step>
void PlanStep(RValue* result, KVObjectBase* self, RValue* args, MotionObstacles obstacles, Step step) {
  CInstance* instance = RoomSelf(self);
  SetYesNo(result, instance != nullptr && step(instance, KVGR(args, 0), KVGR(args, 1), KVGR(args, 2), obstacles));
}

void SetCell(RValue* args, const char* caller, int32_t value) {
  if (MotionGrid* grid = MPGrid_GetChecked(KVGI32(args, 0), caller)) {
    MPGrid_SetCell(grid, KVGI32(args, 1), KVGI32(args, 2), value);
  }
}

void SetRectangle(RValue* args, const char* caller, int32_t value) {
  if (MotionGrid* grid = MPGrid_GetChecked(KVGI32(args, 0), caller)) {
    MPGrid_SetRectangle(grid, KVGR(args, 1), KVGR(args, 2), KVGR(args, 3), KVGR(args, 4), value);
  }
}

}  // namespace

namespace game_builtins {

KV_BUILTIN(F_MpLinearStep) { PlanStep(result, self, args, {kAll, KVGB(args, 3)}, MP_LinearStep); }
KV_BUILTIN(F_MpLinearStepObject) { PlanStep(result, self, args, {KVGI32(args, 3), true}, MP_LinearStep); }
KV_BUILTIN(F_MpPotentialStep) { PlanStep(result, self, args, {kAll, KVGB(args, 3)}, MP_PotentialStep); }
KV_BUILTIN(F_MpPotentialStepObject) { PlanStep(result, self, args, {KVGI32(args, 3), true}, MP_PotentialStep); }

KV_BUILTIN(F_MpLinearPath) {
  CPath* path = ExistingPath(KVGI32(args, 0));
  if (path == nullptr) return;
  CInstance* instance = RoomSelf(self);
  const MotionObstacles obstacles{kAll, KVGB(args, 4)};
  SetYesNo(result, instance != nullptr &&
                       MP_LinearPath(instance, path, KVGR(args, 1), KVGR(args, 2), KVGR(args, 3), obstacles));
}

KV_BUILTIN(F_MpLinearPathObject) {
  CPath* path = ExistingPath(KVGI32(args, 0));
  if (path == nullptr) return;
  CInstance* instance = RoomSelf(self);
  const MotionObstacles obstacles{KVGI32(args, 4), true};
  SetYesNo(result, instance != nullptr &&
                       MP_LinearPath(instance, path, KVGR(args, 1), KVGR(args, 2), KVGR(args, 3), obstacles));
}

KV_BUILTIN(F_MpPotentialSettings) {
  g_PotentialSettings.maxRotation = KVGR(args, 0);
  g_PotentialSettings.rotationStep = KVGR(args, 1);
  g_PotentialSettings.ahead = KVGR(args, 2);
  g_PotentialSettings.onSpot = KVGB(args, 3);
}

KV_BUILTIN(F_MpPotentialPath) {
  CPath* path = ExistingPath(KVGI32(args, 0));
  if (path == nullptr) return;
  CInstance* instance = RoomSelf(self);
  const MotionObstacles obstacles{kAll, KVGB(args, 5)};
  SetYesNo(result, instance != nullptr && MP_PotentialPath(instance, path, KVGR(args, 1), KVGR(args, 2),
                                                           KVGR(args, 3), KVGR(args, 4), obstacles));
}

KV_BUILTIN(F_MpPotentialPathObject) {
  CPath* path = ExistingPath(KVGI32(args, 0));
  if (path == nullptr) return;
  CInstance* instance = RoomSelf(self);
  const MotionObstacles obstacles{KVGI32(args, 5), true};
  SetYesNo(result, instance != nullptr && MP_PotentialPath(instance, path, KVGR(args, 1), KVGR(args, 2),
                                                           KVGR(args, 3), KVGR(args, 4), obstacles));
}

KV_BUILTIN(F_MpGridCreate) {
  RValue_AssignReal(result, MPGrid_Create(KVGR(args, 0), KVGR(args, 1), KVGI32(args, 2), KVGI32(args, 3),
                                          KVGR(args, 4), KVGR(args, 5)));
}

KV_BUILTIN(F_MpGridDestroy) { MPGrid_Destroy(KVGI32(args, 0)); }

KV_BUILTIN(F_MpGridClearAll) {
  if (MotionGrid* grid = MPGrid_GetChecked(KVGI32(args, 0), "mp_grid_clear_all")) MPGrid_ClearAll(grid);
}

KV_BUILTIN(F_MpGridClearCell) { SetCell(args, "mp_grid_clear_cell", MP_CELL_FREE); }
KV_BUILTIN(F_MpGridAddCell) { SetCell(args, "mp_grid_add_cell", MP_CELL_BLOCKED); }
KV_BUILTIN(F_MpGridClearRectangle) { SetRectangle(args, "mp_grid_clear_rectangle", MP_CELL_FREE); }
KV_BUILTIN(F_MpGridAddRectangle) { SetRectangle(args, "mp_grid_add_rectangle", MP_CELL_BLOCKED); }

KV_BUILTIN(F_MpGridGetCell) {
  const MotionGrid* grid = MPGrid_GetChecked(KVGI32(args, 0), "mp_grid_get_cell");
  RValue_AssignReal(result, grid != nullptr ? MPGrid_GetCell(grid, KVGI32(args, 1), KVGI32(args, 2)) : MP_CELL_BLOCKED);
}

KV_BUILTIN(F_MpGridAddInstances) {
  MotionGrid* grid = MPGrid_GetChecked(KVGI32(args, 0), "mp_grid_add_instances");
  if (grid == nullptr || Run_CurrentRoom == nullptr) return;
  const int32_t target = KVGI32(args, 1);
  const bool precise = KVGB(args, 2);
  InstanceIterator walk;
  for (walk.Begin(target, self, other, false); KVObjectBase* at = walk.Current(); walk.Next()) {
    CInstance* instance = Instance_FromObject(at);
    if (instance != nullptr && instance->IsAlive()) MPGrid_AddInstance(grid, instance, precise);
  }
}

KV_BUILTIN(F_MpGridPath) {
  const MotionGrid* grid = MPGrid_GetChecked(KVGI32(args, 0), "mp_grid_path");
  if (grid == nullptr) return;
  CPath* path = ExistingPath(KVGI32(args, 1));
  if (path == nullptr) return;
  SetYesNo(result, MPGrid_FindPath(grid, path, KVGR(args, 2), KVGR(args, 3), KVGR(args, 4), KVGR(args, 5),
                                   KVGB(args, 6)));
}

// Drawing the grid waits for the drawing layer; the grid is only checked.
KV_BUILTIN(F_MpGridDraw) { MPGrid_GetChecked(KVGI32(args, 0), "mp_grid_draw"); }

KV_BUILTIN(F_MpGridToDsGrid) {
  const MotionGrid* grid = MPGrid_GetChecked(KVGI32(args, 0), "mp_grid_to_ds_grid");
  if (grid == nullptr) return;
  if (CDS_Grid* destination = DS_GetGridChecked(KVGI32(args, 1))) MPGrid_CopyToDsGrid(grid, destination);
}

}  // namespace game_builtins
