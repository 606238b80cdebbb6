// The controller's Begin Step: the navigation step that moves the gamepad cursor on every screen,
// once per frame before any screen's Step reads the pointer. Its phases run in a fixed order, each
// behind its own gates; the phases of the gamepad-mode block share the step's values.
//
// The runtime raises Begin Step by object index, so the controller (76) runs before obj_gp (89)
// refreshes the input actions: the step reads the previous frame's actions, and a press moves the
// cursor one frame after it was made.
#include "game/cursor/NavigationStep.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_paused);

using namespace cursor;

namespace {

void Navigate(ksl::Context& ksl, StepLocals& step);

void GamepadBlock(ksl::Context& ksl) {
  StepLocals step;
  GamepadHeader(ksl, step);
  SliderMovedByThePad(ksl, step);
  if (!step.slider_dragged) Navigate(ksl, step);
  BackAction(ksl, step);
  Shortcuts(ksl, step);
  StepTail(ksl, step);
}

// The phases that a dragged slider skips.
void Navigate(ksl::Context& ksl, StepLocals& step) {
  ReleaseWhileBlocked(ksl, step);
  MapInventoryJump(ksl);
  RightShoulderPeek(ksl);
  PauseMenuBackup(ksl, step);
  if (Room() == kRoomBattle) {
    if (!ksl.global[v_g_paused].Get().Truth()) {
      DieGrabAndDrop(ksl, step);
      DraftCursor(ksl);
      BattleInventoryJump(ksl);
      LeftShoulderPeek(ksl);
      ShoulderHoldAndLean(ksl);
    }
  } else {
    ResetBattleState(ksl);
  }
  TownBottomBarToggle(ksl);
  CurrentTargetUpkeep(ksl, step);
  DirectionInput(ksl, step);
  if (step.dx != 0 || step.dy != 0) {
    DirectionBranch(ksl, step);
  } else {
    NoDirectionUpkeep(ksl, step);
  }
  MapCursor(ksl);
  BattleRightStick(ksl, step);
  MapCamera(ksl, step);
  SlidersByTheRightStick(ksl, step);
}

}  // namespace

KV_OBJECT_EVENT(obj_control, Step, 1) {
  DebugShineKeys(ksl);
  BattleInterfaceVisibility(ksl);
  EnemySwapKeys(ksl);
  MapUnlockSwitch(ksl);
  ItemMenuReticle(ksl);
  if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) {
    GamepadBlock(ksl);
  } else {
    MouseModeJournal(ksl);
  }
  StepEnd(ksl);
}
