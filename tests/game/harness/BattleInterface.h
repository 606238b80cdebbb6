// The battle interface hidden as a player hides it: in the battle room, once the tutorial is
// beaten, the controller's step keeps it hidden for as long as Backspace is held (the select
// button in gamepad mode) and shows it again in the first step after. A key reaches the game's
// steps a frame after it is pressed, so the press is made a frame ahead; a run that hides the
// interface before entering a bare battle room (whose interface has nothing to show) presses it
// in the room before.
#pragma once
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace game_test {

constexpr int32_t kKeyHideInterface = 0x08;  // Backspace
constexpr int32_t kObjController = 76;

inline void HideTheBattleInterface(GameRun& run) {
  run.SetGlobal("g_tutorial_beaten", true);
  if (run.FrameCount() == 0) run.Frames(1);
  run.KeyPress(kKeyHideInterface);
  run.Frames(1);
  run.SetGlobal("g_battle_ui_visible", false);
}
inline void ShowTheBattleInterface(GameRun& run) {
  run.KeyRelease(kKeyHideInterface);
  run.Frames(1);
  run.SetGlobal("g_battle_ui_visible", true);
}

// Where the game shows the interface whatever is held (outside the battle room, or while the
// tutorial is not beaten), a drawing test that needs it hidden holds the controller still, whose
// step would show it again in the next frame.
inline void HideTheBattleInterfaceWithTheControllerStill(GameRun& run) {
  CallBuiltin("instance_deactivate_object", {kObjController});
  run.SetGlobal("g_battle_ui_visible", false);
}
inline void ShowTheBattleInterfaceWithTheControllerBack(GameRun& run) {
  CallBuiltin("instance_activate_object", {kObjController});
  run.SetGlobal("g_battle_ui_visible", true);
}

}  // namespace game_test
