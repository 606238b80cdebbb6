// gp_get_area_extra_list (area, select): a new array of one nest row of area 1: the player's valid
// dice in nest `select` and that row's valid stamina buttons, the rightmost first. Every other
// area has no rows.
#include "game/cursor/BattleAreas.h"

KV_VARIABLE(nest);
KV_VARIABLE(alignment);
KV_VARIABLE(type);

using namespace cursor;

KV_SCRIPT(gp_get_area_extra_list) {
  const Value area = args.Count() > 0 ? args[0] : Value(-1);
  const Value select = args.Count() > 1 ? args[1] : Value(-1);
  if (area == Value(-1)) {
    Trace(ksl, "gp_get_area_extra_list() -- invalid battle area", area);
    return NewArray(ksl, {});
  }
  if (select == Value(-1)) {
    Trace(ksl, "gp_get_area_extra_list() -- invalid cursor select", select);
    return NewArray(ksl, {});
  }
  if (area != Value(kAreaNestRows)) return NewArray(ksl, {});
  std::vector<Value> row = ValidOf(ksl, kObjDie, [&](const ksl::Target& t) {
    return t[v_alignment].Get() == Value(0) && t[v_nest].Get() == select;
  });
  const std::vector<Value> stamina =
      ValidOf(ksl, kObjStaminaBtn, [&](const ksl::Target& t) { return t[v_type].Get() == select; });
  row.insert(row.end(), stamina.begin(), stamina.end());
  SortRightToLeft(row);
  return NewArray(ksl, row);
}
