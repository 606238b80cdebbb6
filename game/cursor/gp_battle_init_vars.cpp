// gp_battle_init_vars (): rebuilds every battle area's list on the controller and finds the
// current target in them (its area, its index, or in the nest rows its row and index), and the
// item slot the cursor prefers when it enters the player's items. It does not move the cursor.
#include "game/cursor/BattleAreas.h"

KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_cursor_area);
KV_VARIABLE(gp_cursor_select);
KV_VARIABLE(gp_cursor_extra);
KV_VARIABLE(gp_battle_menu_items);
KV_VARIABLE(gp_battle_menu_extra);
KV_VARIABLE(gp_battle_first_consumable);
KV_VARIABLE(nest);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(equipable);
KV_GLOBAL(g_e_inv);
KV_FUNCTION(array_create);
KV_DECLARE_SCRIPT(gp_get_current_battle_area);
KV_DECLARE_SCRIPT(gp_get_area_obj_list);
KV_DECLARE_SCRIPT(gp_get_area_extra_list);
KV_DECLARE_SCRIPT(get_inv);

namespace {

using namespace cursor;

constexpr int32_t kEntryKind = 7;  // the entry field that marks a slot the cursor does not prefer

// The first slot of the player's items, in the area's order, that is no equipment and whose
// entry is not of the skipped kind; -1 when none is.
Value FirstConsumable(ksl::Context& ksl, const Value& items) {
  const int32_t count = LengthOf(ksl, items);
  for (int32_t i = 0; i < count; ++i) {
    const Value slot = At(items, i);
    if (!Live(ksl, slot)) continue;
    const ksl::Target t = Of(slot);
    const Value alignment = t[v_alignment].Get();
    const Value container =
        alignment > Value(1) ? ksl.Call(ksl_Script_get_inv, alignment) : ksl.global[v_g_e_inv].Get();
    if (At(At(container, t[v_type].Get().Int()), kEntryKind) == Value(1)) continue;
    if (!t[v_equipable].Get().Truth()) return slot;
  }
  return -1;
}

// The index of the target in the list, the last match; -1 when it is not there.
int32_t IndexIn(ksl::Context& ksl, const Value& list, const Value& target) {
  int32_t found = -1;
  const int32_t count = LengthOf(ksl, list);
  for (int32_t i = 0; i < count; ++i) {
    if (At(list, i) == target) found = i;
  }
  return found;
}

}  // namespace

KV_SCRIPT(gp_battle_init_vars) {
  const Value current = Control()[v_gp_current_btn].Get();
  const Value area = ksl.Call(ksl_Script_gp_get_current_battle_area);
  std::vector<Value> areas;
  for (int32_t a = 0; a < kAreaCount; ++a) areas.push_back(ksl.Call(ksl_Script_gp_get_area_obj_list, a));
  const Value lists = NewArray(ksl, areas);
  Value select = -1, extra = -1;
  if (area != Value(kAreaNestRows)) {
    const int32_t index = IndexIn(ksl, At(lists, area.Int()), current);
    if (index >= 0) select = index, extra = 0;
  } else {
    if (IsObject(ksl, current, kObjDie)) {
      select = Of(current)[v_nest].Get();
    } else if (IsObject(ksl, current, kObjStaminaBtn)) {
      select = Of(current)[v_type].Get();
    }
    if (select < Value(0)) select = 0;
    const int32_t index = IndexIn(ksl, ksl.Call(ksl_Script_gp_get_area_extra_list, kAreaNestRows, select), current);
    if (index >= 0) extra = index;
  }
  const Value first = FirstConsumable(ksl, At(lists, 4));
  ksl.With(kObjControl, [&] {
    auto& s = ksl.self;
    s[v_gp_battle_menu_items] = lists;
    s[v_gp_battle_menu_extra] = ksl.Call(f_array_create, 0);
    s[v_gp_cursor_area] = area;
    s[v_gp_cursor_select] = select;
    s[v_gp_cursor_extra] = extra;
    s[v_gp_battle_first_consumable] = first;
  });
  return Value();
}
