// gp_find_dice_placed_item (row, column, downward, keep_column): puts the cursor into the first
// nest row, from `row` up (or down), that holds a target: on the first die from `column`
// rightward that is not the current target, or (keep_column, or no such die) on the target at
// `column` of that row. True when it set the current target.
#include <algorithm>

#include "game/cursor/BattleAreas.h"

KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_cursor_select);
KV_VARIABLE(gp_cursor_extra);
KV_VARIABLE(active);
KV_DECLARE_SCRIPT(gp_get_area_extra_list);
KV_DECLARE_SCRIPT(sound_play);

namespace {

using namespace cursor;

constexpr int32_t kNestRows = 4;

void SetCurrent(ksl::Context& ksl, const Value& target, int32_t row, int32_t column) {
  ksl.With(kObjControl, [&] {
    ksl.self[v_gp_cursor_select] = row;
    ksl.self[v_gp_cursor_extra] = column;
    if (!target.IsUndefined()) ksl.self[v_gp_current_btn] = target;
  });
}

}  // namespace

KV_SCRIPT(gp_find_dice_placed_item) {
  const int32_t first = int32_t(NumberArg(args, 0, kNestRows - 1));
  const int32_t column = int32_t(NumberArg(args, 1));
  const bool downward = args[2].Truth(), keepColumn = args[3].Truth();
  const Value current = Control()[v_gp_current_btn].Get();
  Value found = -1;
  for (int32_t r = first; downward ? r < kNestRows : r >= 0; r += downward ? 1 : -1) {
    const Value row = ksl.Call(ksl_Script_gp_get_area_extra_list, kAreaNestRows, r);
    const int32_t length = LengthOf(ksl, row);
    if (length == 0) continue;
    for (int32_t c = std::min(column, length - 1); c >= 0; --c) {
      const Value target = At(row, c);
      if (!keepColumn && IsObject(ksl, target, kObjDie) && target != current) {
        SetCurrent(ksl, target, r, c);
        return true;
      }
      SetCurrent(ksl, Value(), r, c);
      if (found == Value(-1)) found = target;
    }
    break;
  }
  if (found == Value(-1)) return false;
  if (IsObject(ksl, found, kObjStaminaBtn) && !Of(found)[v_active].Get().Truth() && found != current) {
    ksl.Call(ksl_Script_sound_play, kSoundRowHover);
  }
  ksl.With(kObjControl, [&] { ksl.self[v_gp_current_btn] = found; });
  return true;
}
