// The battle's list areas under the pad: the tray (2) and the hero's items (4) left to right, the
// hero's wounds (3) and the row buttons (7) top to bottom. A press along the axis steps through the
// list; past its ends and across the axis the area sends the cursor on into fixed neighbours.
#include "game/cursor/BattleMoves.h"

KV_VARIABLE(gp_cursor_select);
KV_VARIABLE(gp_battle_last_dice_placed);
KV_FUNCTION(array_create);
KV_GLOBAL(challenge);

namespace cursor::battle_moves {
namespace {

// Steps the index by d; true when it stays in the list (the target there then taken).
Value StepIndex(const Press& p, int32_t d) {
  const Value index = p.ksl.self[v_gp_cursor_select].Get() + Value(d);
  p.ksl.self[v_gp_cursor_select] = index;
  return index;
}
bool TakeIndex(const Press& p, int32_t area, const Value& index) {
  if (!(index > Value(-1) && index < Value(Length(p, area)))) return false;
  Select(p, At(List(p, area), index.Int()));
  return true;
}

}  // namespace

void TrayMove(const Press& p) {
  const StepLocals& step = p.step;
  if (step.dx != 0) {
    const Value index = StepIndex(p, step.dx);
    p.ksl.self[v_gp_battle_last_dice_placed] = p.ksl.Call(f_array_create, 4, 0);
    if (!TakeIndex(p, kAreaTray, index) && index == Value(-1)) LeftExit(p);
  } else if (step.dy > 0) {
    DescentChainA(p);
  } else if (step.dy < 0) {
    const Value column = At(p.ksl.self[v_gp_battle_last_dice_placed].Get(), 3);
    if (!FindPlaced(p, 3, column, false, false)) LastOf(p, kAreaRowButtons);
  }
}

void HeroWoundsMove(const Press& p) {
  const StepLocals& step = p.step;
  if (step.dy != 0) {
    const Value index = StepIndex(p, step.dy);
    if (index < Value(0)) {
      const bool peek = Held(p.ksl, kActLeftShoulder) && !p.ksl.global[v_challenge].Get().Truth();
      if (!(peek && FirstOf(p, kAreaHeroIcons)) && !TrayTarget(p)) NestRowEntry(p);
      return;
    }
    TakeIndex(p, kAreaHeroWounds, index);
  } else if (step.dx > 0) {
    FirstOf(p, kAreaOtherItems) || FirstOf(p, kAreaAbilities) || FirstOf(p, kAreaItems);
  } else if (step.dx < 0) {
    LeftExit(p);
  }
}

void ItemsMove(const Press& p) {
  const StepLocals& step = p.step;
  if (step.dx != 0) {
    const Value index = StepIndex(p, step.dx);
    if (TakeIndex(p, kAreaItems, index)) return;
    if (index < Value(0)) {
      WoundTarget(p);
    } else {
      FirstOf(p, kAreaBar);
    }
  } else if (step.dy < 0) {
    FirstOf(p, kAreaOtherItems) || FirstOf(p, kAreaRoll) || FirstOf(p, kAreaAbilities) || TrayTarget(p) ||
        NestRowEntry(p);
  }
}

void RowButtonsMove(const Press& p) {
  const StepLocals& step = p.step;
  if (step.dy != 0) {
    const Value index = StepIndex(p, step.dy);
    if (TakeIndex(p, kAreaRowButtons, index)) return;
    if (index >= Value(Length(p, kAreaRowButtons)) && !TrayTarget(p)) DescentChainB(p);
  } else if (step.dx < 0) {
    FindPlacedFrom(p, p.ksl.self[v_gp_cursor_select].Get()) || FindPlacedAnywhere(p) || LeftExit(p);
  }
}

}  // namespace cursor::battle_moves
