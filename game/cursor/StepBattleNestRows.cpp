// The battle's nest rows under the pad (area 1): a grid of four rows whose targets (placed dice,
// stamina buttons) run right to left. Up and down change rows keeping the column counted from the
// row's right end; left and right walk the row, on to the row's own button at its right end and
// out to area 11 on a fresh left press; down from the last row leaves for the tray and below.
#include "game/cursor/BattleMoves.h"

KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_cursor_select);
KV_VARIABLE(gp_cursor_extra);
KV_VARIABLE(gp_cursor_cooldown);
KV_VARIABLE(gp_battle_last_dice_placed);
KV_VARIABLE(gp_battle_last_die);
KV_VARIABLE(dice_placed_no_left);
KV_FUNCTION(array_create);
KV_DECLARE_SCRIPT(gp_get_area_extra_list);

namespace cursor::battle_moves {
namespace {

constexpr int32_t kLastRow = 3;

void Vertical(const Press& p) {
  auto& s = p.ksl.self;
  const int32_t dy = p.step.dy;
  const Value row = s[v_gp_cursor_select].Get() + Value(dy);
  s[v_gp_cursor_select] = row;
  // An index outside the rows reads no remembered column (there is none for row -1 or 4).
  const bool current = p.ksl.Instances(kObjGp)[v_dice_placed_no_left].Get().Truth() || row < Value(0) ||
                       row > Value(kLastRow);
  const Value column = current ? s[v_gp_cursor_extra].Get() : At(s[v_gp_battle_last_dice_placed].Get(), row.Int());
  if (dy > 0) {
    if (row > Value(kLastRow) || !FindPlaced(p, row, column, true, true)) {
      if (!TrayTarget(p)) DescentChainA(p);
    }
    return;
  }
  if (row >= Value(0)) FindPlaced(p, row, column, false, true);
}

void Horizontal(const Press& p) {
  auto& s = p.ksl.self;
  const int32_t dx = p.step.dx;
  const Value row = s[v_gp_cursor_select].Get();
  if (dx > 0 && s[v_gp_cursor_cooldown].Get() > Value(-1) && s[v_gp_cursor_extra].Get() == Value(-1)) {
    s[v_gp_cursor_extra] = LengthOf(p.ksl, p.ksl.Call(ksl_Script_gp_get_area_extra_list, kAreaNestRows, row));
  }
  const Value column = s[v_gp_cursor_extra].Get() - Value(dx);
  s[v_gp_cursor_extra] = column;
  s[v_gp_battle_last_dice_placed] = p.ksl.Call(f_array_create, 4, column);
  s[v_gp_battle_last_die] = -1;
  if (column < Value(0) && Value(Length(p, kAreaRowButtons)) > row) {
    Select(p, At(List(p, kAreaRowButtons), row.Int()));
    return;
  }
  p.step.start_btn = s[v_gp_current_btn].Get();
  if (!FindPlaced(p, row, column, true, true)) FindPlaced(p, row, column, false, true);
  if (s[v_gp_current_btn].Get() == p.step.start_btn && dx < 0) LeftExit(p);
}

}  // namespace

void NestRowsMove(const Press& p) {
  if (p.step.dy != 0) {
    Vertical(p);
  } else if (p.step.dx != 0) {
    Horizontal(p);
  }
}

}  // namespace cursor::battle_moves
