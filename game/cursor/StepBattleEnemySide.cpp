// The enemy's side (area 5) and the roll and bar buttons (areas 8, 9) under the pad. On the
// enemy's side the status icons form a row that sideways presses walk and vertical presses jump
// out of to the nearest die (up) or wound (down); dice and wounds step one at a time, and no
// direction leaves the area. The roll and bar buttons lead to fixed neighbours.
#include "game/cursor/BattleMoves.h"

KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_cursor_select);

namespace cursor::battle_moves {
namespace {

constexpr int32_t kMaxSteps = 999;

bool IsIcon(const Press& p, const Value& target) { return IsObject(p.ksl, target, kObjStatusEffect); }

void Take(const Press& p, int32_t index) {
  p.ksl.self[v_gp_cursor_select] = index;
  Select(p, At(List(p, kAreaEnemySide), index));
}

}  // namespace

void EnemySideMove(const Press& p) {
  const StepLocals& step = p.step;
  const Value list = List(p, kAreaEnemySide);
  const int32_t n = Length(p, kAreaEnemySide);
  const bool onIcon = IsIcon(p, p.ksl.self[v_gp_current_btn].Get());
  const int32_t select = p.ksl.self[v_gp_cursor_select].Get().Int();
  if (step.dx != 0 && onIcon) {
    const int32_t k = select + step.dx;
    if (k > -1 && k < n && IsIcon(p, At(list, k))) Take(p, k);
    return;
  }
  if (step.dy == 0) return;
  if (onIcon) {
    int32_t k = select;
    for (int32_t i = 0; i < kMaxSteps; ++i) {
      k += step.dy;
      if (!(k > -1 && k < n)) return;
      if (!IsIcon(p, At(list, k))) {
        Take(p, k);
        return;
      }
    }
    return;
  }
  const int32_t k = select + step.dy;
  p.ksl.self[v_gp_cursor_select] = k;
  if (k > -1 && k < n) Select(p, At(list, k));
}

void RollButtonMove(const Press& p) {
  const StepLocals& step = p.step;
  if (step.dx != 0) {
    if (step.dx > 0) FirstOf(p, kAreaBar);
  } else if (step.dy < 0) {
    TrayTarget(p) || NestRowEntry(p);
  } else if (step.dy > 0) {
    ConsumableTarget(p) || FirstOf(p, kAreaBar);
  }
}

void BarButtonsMove(const Press& p) {
  const StepLocals& step = p.step;
  if (step.dx < 0) {
    LastOf(p, kAreaItems) || FirstOf(p, kAreaRoll);
  } else if (step.dy < 0) {
    FirstOf(p, kAreaRoll) || TrayTarget(p) || NestRowEntry(p);
  }
}

}  // namespace cursor::battle_moves
