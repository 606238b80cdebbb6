// calculate_attack_result(side): the battle HUD announces the side's attack by its localised name,
// then the attack is resolved.
#include "game/battle/AttackRules.h"

KV_GLOBAL(calculate_attack_result);
KV_VARIABLE(hud_attack_id);
KV_VARIABLE(hud_attack_string);
KV_VARIABLE(hud_attack_side);
KV_VARIABLE(hud_attack_time);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(scr_get_attack_loc_code);
KV_DECLARE_SCRIPT(after_calculating_attack_result);

using ksl::Value;
using namespace battle;

KV_SCRIPT(calculate_attack_result) {
  const int32_t side = Index(args[0]);
  ksl.With(kObjBattle, [&] {
    // SelectedAttack gives the attack id of the side's selected slot, not the slot number; the
    // name lookup below needs that id.
    const Value attackId = SelectedAttack(ksl, side);
    ksl.self[v_hud_attack_id] = attackId;
    ksl.self[v_hud_attack_string] = ksl.Call(ksl_Script_gtxt, ksl.Call(ksl_Script_scr_get_attack_loc_code, attackId));
    ksl.self[v_hud_attack_side] = side;
    ksl.self[v_hud_attack_time] = 1;
  });
  // Stands outside the With block, so it runs once, with the caller as self, after the HUD fields
  // are set, and still runs when no kObjBattle instance exists.
  ksl.Call(ksl_Script_after_calculating_attack_result, side);
  return Value();
}

KV_GLOBAL_SCRIPT(calculate_attack_result) {
  ksl.self[v_calculate_attack_result] = ksl.Method(ksl_Script_calculate_attack_result, ksl.self.Object());
  return Value();
}
