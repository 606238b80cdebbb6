// The controller's three screen effects, each advanced once per step by its Step event in the
// order shutters, fade, flash. A caller starts one by writing the controller's fields.
#pragma once
#include <initializer_list>

#include "runtime/Files/Code/KSL.h"

namespace controller {

constexpr int32_t kObjControl = 76;
constexpr int32_t kRoomTitle = 1;
constexpr int32_t kRoomTown = 2;
constexpr int32_t kRoomMap = 3;
constexpr int32_t kRoomBattle = 4;
constexpr int32_t kRoomVictory = 5;
constexpr int32_t kRoomRunEnd = 6;

// The shutters: close, change room (or show a conversation) at the closed point, open again.
void StepShutters(ksl::Context& ksl);
// The black fade; true when its darkest point left the run-end summary and the Step must end.
bool StepFade(ksl::Context& ksl);
// The white flash.
void StepFlash(ksl::Context& ksl);

// The current room's index.
int32_t CurrentRoom();

}  // namespace controller
