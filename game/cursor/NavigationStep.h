// The controller's Begin Step, the navigation step: the phases it runs in order over the cursor's
// state (the controller's gp_ fields and the globals gp_x, gp_y, gp_x_real, gp_y_real), the
// values the phases of one step share, and the picks several phases make alike.
#pragma once
#include <cstdint>

#include "game/cursor/Cursor.h"
#include "game/setup/ObjectIndices.h"

namespace cursor {

using assets::kObjBg, assets::kObjDialog, assets::kObjDialogPointer, assets::kObjNewUnlock;

// Input actions.
constexpr int32_t kActUp = 0, kActDown = 1, kActLeft = 2, kActRight = 3;
constexpr int32_t kActConfirm = 4, kActBack = 5, kActFourth = 9;
constexpr int32_t kActLeftShoulder = 10, kActRightShoulder = 11, kActSelect = 12;

// What the phases of one step share; made anew in every step.
struct StepLocals {
  Value start_btn = -1;  // the current target as the header found it
  double clamp_left = 0, clamp_right = kViewWidth, clamp_top = 0, clamp_bottom = kViewHeight;
  bool reticle_glide = true;
  double stick_step = 2;
  bool slider_dragged = false;
  bool drag_active = false;   // something follows the pointer (any_dragged)
  bool cursor_blocked = false;
  bool just_unpaused = false;
  bool scroll_mode_entered = false;  // the map's scroll mode was switched on in this step
  // The direction of this step's move, from the direction phase.
  int32_t dx = 0, dy = 0;
  bool dir_repeat = false;
  bool choice_btn_shown = false;
  Value prev_btn = -1;
};

// The phases, in the order the step runs them.
// Every input mode:
void DebugShineKeys(ksl::Context& ksl);
void BattleInterfaceVisibility(ksl::Context& ksl);
void EnemySwapKeys(ksl::Context& ksl);
void MapUnlockSwitch(ksl::Context& ksl);
void ItemMenuReticle(ksl::Context& ksl);
// Gamepad mode:
void GamepadHeader(ksl::Context& ksl, StepLocals& step);
void SliderMovedByThePad(ksl::Context& ksl, StepLocals& step);
// ... while no slider is dragged:
void ReleaseWhileBlocked(ksl::Context& ksl, StepLocals& step);
void MapInventoryJump(ksl::Context& ksl);
void RightShoulderPeek(ksl::Context& ksl);
void PauseMenuBackup(ksl::Context& ksl, StepLocals& step);
// ... in battle while not paused:
void DieGrabAndDrop(ksl::Context& ksl, StepLocals& step);
void DraftCursor(ksl::Context& ksl);
void BattleInventoryJump(ksl::Context& ksl);
void LeftShoulderPeek(ksl::Context& ksl);
void ShoulderHoldAndLean(ksl::Context& ksl);
// ... in any other room:
void ResetBattleState(ksl::Context& ksl);
void TownBottomBarToggle(ksl::Context& ksl);
void CurrentTargetUpkeep(ksl::Context& ksl, StepLocals& step);
void DirectionInput(ksl::Context& ksl, StepLocals& step);
void DirectionBranch(ksl::Context& ksl, StepLocals& step);
// The map's pauses, its free reticle and camera, the right stick's battle jump and slider knobs.
void MapCursor(ksl::Context& ksl);
void BattleRightStick(ksl::Context& ksl, StepLocals& step);
void MapCamera(ksl::Context& ksl, StepLocals& step);
void SlidersByTheRightStick(ksl::Context& ksl, const StepLocals& step);
// B: a back or close button clicked (the nest row's stamina minus in battle, the journal's back).
void BackAction(ksl::Context& ksl, StepLocals& step);
// The buttons the shoulders, select, the secondary action and the triggers press directly.
void Shortcuts(ksl::Context& ksl, const StepLocals& step);
// The end of every gamepad-mode step: reticle, map states, clamp, idle timer, shop glide, pointer.
void StepTail(ksl::Context& ksl, const StepLocals& step);
// Outside gamepad mode: the journal's keys, prompt and wheel.
void MouseModeJournal(ksl::Context& ksl);
// In every mode, last: the processor boost and draw_end.
void StepEnd(ksl::Context& ksl);
// The screens' own rules for a direction.
void TownWindowFiveMove(ksl::Context& ksl, const StepLocals& step);
void TownGridMove(ksl::Context& ksl, const StepLocals& step);
// False when the battle's rules do not serve the direction (no battle, a pause menu, a drag ...).
bool BattleMove(ksl::Context& ksl, StepLocals& step);
// The first modal button (a dialogue's, a popup's, the unlock notice's continue) in instance
// order, -1 for none; taking it makes it current, except while a battle item choice is pending
// (false then). The map paused by a transit or its alarm 4 (or, when asked, its fishing).
Value FirstModalButton(ksl::Context& ksl);
bool TakeTheModalButton(ksl::Context& ksl, const Value& button);
bool MapPaused(ksl::Context& ksl, bool fishingToo);
void NoDirectionUpkeep(ksl::Context& ksl, const StepLocals& step);
// The nearest target in the pressed direction on every other screen.
void OtherScreensMove(ksl::Context& ksl, const StepLocals& step);
// The shop list under the pad: toward a slot scrolled out of view (the slot, -1 when none), and a
// move down below the visible rows.
Value ScrollToHiddenShopSlot(ksl::Context& ksl, const StepLocals& step);
void ShopScrollDownCorrection(ksl::Context& ksl, const StepLocals& step, const Value& hiddenSlot);
// A battle item use waits for a die to be chosen (can_discard, can, relocate or keep_one).
bool ItemChoicePending(ksl::Context& ksl);

// The instances of an object in the runtime's instance order: InstanceCount, then InstanceAt(i).
int32_t InstanceCount(ksl::Context& ksl, int32_t object);
Value InstanceAt(ksl::Context& ksl, int32_t object, int32_t i);
bool Valid(ksl::Context& ksl, const Value& target);  // gp_is_valid_btn
bool Pressed(ksl::Context& ksl, int32_t action);
bool Released(ksl::Context& ksl, int32_t action);
bool Held(ksl::Context& ksl, int32_t action);
// A field of an instance that may not have it yet (screens still being built make theirs as
// they go): undefined instead of the runtime's error.
Value FieldOf(ksl::Context& ksl, const Value& target, const char* name);
// The sound test is up and not closing.
bool SoundTestOpen(ksl::Context& ksl);
// |x + y| of an instance: the key of the top-left pick.
double Diagonal(const Value& target);
// Makes the target current and sends the reticle toward it (gp_reticle_set_target).
void SetTarget(ksl::Context& ksl, const Value& target);
// The middle of the target's box into gp_x_real, gp_y_real.
void CursorOnto(ksl::Context& ksl, const Value& target);

// The top-left pick: over the instances of `object` that `keep` accepts, each one whose |x + y|
// is strictly smaller than the best so far is handed to `take` when found, so of equal sums the
// first found stays. True when one was taken.
template <typename Keep, typename Take>
bool TopLeftPick(ksl::Context& ksl, int32_t object, Keep&& keep, Take&& take) {
  double best = 10000000000.0;
  bool found = false;
  const int32_t count = InstanceCount(ksl, object);
  for (int32_t i = 0; i < count; ++i) {
    const Value candidate = InstanceAt(ksl, object, i);
    if (!keep(candidate)) continue;
    const double sum = Diagonal(candidate);
    if (sum >= best) continue;
    best = sum;
    found = true;
    take(candidate);
  }
  return found;
}

}  // namespace cursor
