// The battle's remaining areas under the pad: the hero's status icons (6) and the other item slots
// (10) walked sideways along their lists, the left-hand button (11) and the abilities button (12)
// leading to fixed neighbours, and any other target (13) sent to the first area that has one.
#include "game/cursor/BattleMoves.h"

KV_VARIABLE(gp_cursor_select);

namespace cursor::battle_moves {
namespace {

constexpr int32_t kRowOfTheLeftButton = 2, kColumnOfTheLeftButton = 9;

// gp_cursor_select moved by dx; true (and the element taken) while it stays inside the list.
bool StepAlong(const Press& p, int32_t area) {
  p.ksl.self[v_gp_cursor_select] += p.step.dx;
  const Value select = p.ksl.self[v_gp_cursor_select].Get();
  const int32_t k = select.Int();
  if (!(select > Value(-1) && k < Length(p, area))) return false;
  Select(p, At(List(p, area), k));
  return true;
}

}  // namespace

void HeroIconsMove(const Press& p) {
  if (p.step.dx != 0) {
    StepAlong(p, kAreaHeroIcons);
  } else if (p.step.dy > 0) {
    FirstOf(p, kAreaHeroWounds);
  }
}

void OtherItemsMove(const Press& p) {
  const StepLocals& step = p.step;
  if (step.dx != 0) {
    if (StepAlong(p, kAreaOtherItems)) return;
    if (p.ksl.self[v_gp_cursor_select].Get() < Value(0)) {
      FirstOf(p, kAreaHeroWounds);
    } else {
      FirstOf(p, kAreaBar);
    }
  } else if (step.dy < 0) {
    FirstOf(p, kAreaRoll) || TrayTarget(p) || NestRowEntry(p);
  } else if (step.dy > 0) {
    FirstOf(p, kAreaItems);
  }
}

void LeftButtonMove(const Press& p) {
  const StepLocals& step = p.step;
  if (step.dx > 0) {
    FindPlaced(p, kRowOfTheLeftButton, kColumnOfTheLeftButton, false, false) ||
        FindPlaced(p, kRowOfTheLeftButton, kColumnOfTheLeftButton, true, false) || LastOf(p, kAreaRowButtons) ||
        TrayTarget(p);
  } else if (step.dy > 0) {
    FirstOf(p, kAreaHeroWounds) || LastOf(p, kAreaItems) || TrayTarget(p);
  }
}

void AbilitiesMove(const Press& p) {
  const StepLocals& step = p.step;
  if (step.dx < 0) {
    FirstOf(p, kAreaHeroWounds);
  } else if (step.dy > 0) {
    LastOf(p, kAreaItems);
  } else if (step.dy < 0) {
    FirstOf(p, kAreaRoll) || TrayTarget(p) || NestRowEntry(p);
  }
}

void AnyOtherMove(const Press& p) {
  TrayTarget(p) || FirstOf(p, kAreaOtherItems) || FirstOf(p, kAreaRoll) || FirstOf(p, kAreaHeroWounds) ||
      ConsumableTarget(p) || FirstOf(p, kAreaBar);
}

}  // namespace cursor::battle_moves
