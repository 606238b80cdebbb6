// gp_get_area_obj_list (area): a new array of the area's targets in the order the cursor walks
// them: upper-left first along the diagonal; the enemy's side is its dice, then its status
// icons, then its wound buttons, each group in that order. Areas 1 and 13 hold no list.
#include "game/cursor/BattleAreas.h"

KV_VARIABLE(nest);
KV_VARIABLE(alignment);
KV_VARIABLE(player);
KV_VARIABLE(equipable);
KV_VARIABLE(type);
KV_GLOBAL(g_paused);

namespace {

using namespace cursor;

bool Own(const ksl::Target& t) { return t[v_alignment].Get() == Value(0); }
bool Equipment(const ksl::Target& t) { return t[v_player].Get().Truth() || t[v_equipable].Get().Truth(); }

std::vector<Value> Buttons(ksl::Context& ksl, int32_t type) {
  return ValidOf(ksl, kObjBtn, [type](const ksl::Target& t) { return t[v_type].Get() == Value(type); });
}

std::vector<Value> EnemySide(ksl::Context& ksl) {
  std::vector<Value> dice =
      ValidOf(ksl, kObjDie, [](const ksl::Target& t) { return t[v_nest].Get() != Value(-1) && !Own(t); });
  std::vector<Value> icons = ValidOf(ksl, kObjStatusEffect, [](const ksl::Target& t) { return !Own(t); });
  std::vector<Value> wounds = ValidOf(ksl, kObjWoundBtn, [](const ksl::Target& t) { return !Own(t); });
  SortByDiagonal(dice);
  SortByDiagonal(icons);
  SortByDiagonal(wounds);
  dice.insert(dice.end(), icons.begin(), icons.end());
  dice.insert(dice.end(), wounds.begin(), wounds.end());
  return dice;
}

std::vector<Value> Targets(ksl::Context& ksl, int32_t area) {
  switch (area) {
    case 2: return ValidOf(ksl, kObjDie, [](const ksl::Target& t) { return t[v_nest].Get() == Value(-1); });
    case 3: return ValidOf(ksl, kObjWoundBtn, Own);
    case 4: return ValidOf(ksl, kObjInvBtn, Equipment);
    case 6: return ValidOf(ksl, kObjStatusEffect, Own);
    case 7: return ksl.global[v_g_paused].Get().Truth() ? std::vector<Value>{} : Buttons(ksl, 117);
    case 8: return Buttons(ksl, 114);
    case 9: return Buttons(ksl, 128);
    case 10: return ValidOf(ksl, kObjInvBtn, [](const ksl::Target& t) { return !Equipment(t); });
    case 11: return Buttons(ksl, 165);
    case 12: return Buttons(ksl, 186);
    default: return {};
  }
}

}  // namespace

KV_SCRIPT(gp_get_area_obj_list) {
  const Value area = args.Count() > 0 ? args[0] : Value(-1);
  if (area == Value(-1)) {
    Trace(ksl, "gp_get_area_obj_list() -- invalid battle area", area);
    return NewArray(ksl, {});
  }
  const int32_t a = area.Int();
  if (a == 5) return NewArray(ksl, EnemySide(ksl));
  std::vector<Value> targets = Targets(ksl, a);
  SortByDiagonal(targets);
  return NewArray(ksl, targets);
}
