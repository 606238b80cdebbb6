// The motion and path-planning handlers of the game module ("Game.." group): moving `self`
// directly, setting its motion, starting and ending paths, the classic movement commands, and
// the linear, potential-field and grid path planning. Defined in FunctionMotionPlanningMove.cpp
// (move_and_collide in FunctionMoveAndCollide.cpp) and FunctionMotionPlanning.cpp inside namespace
// game_builtins; the module's registrar lists them.
#pragma once

#include "runtime/Files/Function/FunctionTable.h"

namespace game_builtins {

// motion, movement and paths (FunctionMotionPlanningMove.cpp)
KV_BUILTIN(F_MoveRandom);
KV_BUILTIN(F_MoveSnap);
KV_BUILTIN(F_MoveTowardsPoint);
KV_BUILTIN(F_MoveContactSolid);
KV_BUILTIN(F_MoveContactAll);
KV_BUILTIN(F_MoveOutsideSolid);
KV_BUILTIN(F_MoveOutsideAll);
KV_BUILTIN(F_MoveAndCollide);  // FunctionMoveAndCollide.cpp
KV_BUILTIN(F_MoveBounceSolid);
KV_BUILTIN(F_MoveBounceAll);
KV_BUILTIN(F_MoveWrap);
KV_BUILTIN(F_MotionSet);
KV_BUILTIN(F_MotionAdd);
KV_BUILTIN(F_PathStart);
KV_BUILTIN(F_PathEnd);

// path planning (FunctionMotionPlanning.cpp)
KV_BUILTIN(F_MpLinearStep);
KV_BUILTIN(F_MpLinearStepObject);
KV_BUILTIN(F_MpLinearPath);
KV_BUILTIN(F_MpLinearPathObject);
KV_BUILTIN(F_MpPotentialSettings);
KV_BUILTIN(F_MpPotentialStep);
KV_BUILTIN(F_MpPotentialStepObject);
KV_BUILTIN(F_MpPotentialPath);
KV_BUILTIN(F_MpPotentialPathObject);
KV_BUILTIN(F_MpGridCreate);
KV_BUILTIN(F_MpGridDestroy);
KV_BUILTIN(F_MpGridClearAll);
KV_BUILTIN(F_MpGridClearCell);
KV_BUILTIN(F_MpGridAddCell);
KV_BUILTIN(F_MpGridGetCell);
KV_BUILTIN(F_MpGridClearRectangle);
KV_BUILTIN(F_MpGridAddRectangle);
KV_BUILTIN(F_MpGridAddInstances);
KV_BUILTIN(F_MpGridPath);
KV_BUILTIN(F_MpGridDraw);
KV_BUILTIN(F_MpGridToDsGrid);

}  // namespace game_builtins
