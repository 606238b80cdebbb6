// gp_get_current_battle_area (): the battle cursor area (0 to 13) of the current target. A die or
// stamina button belongs to the nest rows, the tray or the enemy's side unless a shoulder is held
// (shoulders count only outside a challenge battle).
#include "game/cursor/BattleAreas.h"

KV_VARIABLE(gp_current_btn);
KV_VARIABLE(object_index);
KV_VARIABLE(type);
KV_VARIABLE(nest);
KV_VARIABLE(alignment);
KV_VARIABLE(player);
KV_VARIABLE(equipable);
KV_GLOBAL(challenge);
KV_GLOBAL(g_paused);
KV_DECLARE_SCRIPT(input);

namespace {

using namespace cursor;

int32_t Area(ksl::Context& ksl) {
  if (Room() != kRoomBattle) return 0;
  const Value b = Control()[v_gp_current_btn].Get();
  if (!Live(ksl, b)) return 0;
  const bool challenge = ksl.global[v_challenge].Get().Truth();
  const bool right = ksl.Call(ksl_Script_input, 11).Truth() && !challenge;
  const bool left = ksl.Call(ksl_Script_input, 10).Truth() && !challenge;
  const ksl::Target t = Of(b);
  const int32_t object = t[v_object_index].Get().Int();
  const bool shoulder = left || right;
  const bool paused = ksl.global[v_g_paused].Get().Truth();
  const Value type = object == kObjBtn ? t[v_type].Get() : Value();
  // Only the targets that take a side have one: a die's placeholder, for one, has none.
  const auto own = [&] { return t[v_alignment].Get() == Value(0); };
  if (object == kObjDie && !shoulder) {
    if (t[v_nest].Get() == Value(-1)) return 2;
    return own() ? 1 : 5;
  }
  if (object == kObjStaminaBtn && !shoulder) return 1;
  if (!paused && object == kObjBtn && type == Value(117)) return 7;
  if (object == kObjWoundBtn) return own() ? 3 : 5;
  if (object == kObjInvBtn) return t[v_player].Get().Truth() || t[v_equipable].Get().Truth() ? 4 : 10;
  if (object == kObjBtn && type == Value(114)) return 8;
  if (object == kObjBtn && type == Value(128)) return 9;
  if (!paused && object == kObjStatusEffect) return own() ? 6 : 5;
  if (object == kObjBtn && type == Value(165)) return 11;
  if (object == kObjBtn && type == Value(186)) return 12;
  return 13;
}

}  // namespace

KV_SCRIPT(gp_get_current_battle_area) { return Area(ksl); }
