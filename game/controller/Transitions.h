// The controller's three screen effects, each advanced once per step by its Step event in the
// order shutters, fade, flash. A caller starts one by writing the controller's fields.
#pragma once
#include <initializer_list>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace controller {

using assets::kObjControl, assets::kRoomBattle, assets::kRoomMap, assets::kRoomMenu, assets::kRoomRunEnd,
      assets::kRoomSpoils, assets::kRoomTown;

// The shutters: close, change room (or show a conversation) at the closed point, open again.
void StepShutters(ksl::Context& ksl);
// The black fade; true when its darkest point left the run-end summary and the Step must end.
bool StepFade(ksl::Context& ksl);
// The white flash.
void StepFlash(ksl::Context& ksl);

// The current room's index.
int32_t CurrentRoom();

}  // namespace controller
