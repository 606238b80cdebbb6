// select_character(class, [swap_stamina = true]): makes the class the current character: its
// stamina is swapped with the outgoing class's (unless told not to), its attack set is loaded,
// its name and impact frame are written for the hero's side, and its bag's gem is applied again
// (or it gets its starting item when the bag is empty).
#include "game/battle/BattleState.h"
#include "game/battle/CharacterClasses.h"

KV_GLOBAL(select_character);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_starting_stamina);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_impact_frame);
KV_GLOBAL(g_inv_size);
KV_FUNCTION(show_debug_message);

KV_DECLARE_SCRIPT(scr_load_attacks_set);
KV_DECLARE_SCRIPT(update_weapon);
KV_DECLARE_SCRIPT(inv_push_starting_weapon);

using ksl::Value;
using namespace battle;

KV_SCRIPT(select_character) {
  const Value c = args[0];
  const bool swapStamina = args[1].IsUndefined() || args[1].Truth();
  if (swapStamina) {
    ksl.Call(f_show_debug_message, "UPDATING STA");
    const int32_t outgoing = ksl.global[v_g_character_class].Get().Int();
    ksl.global[v_g_starting_stamina][outgoing] = Cell(ksl, v_g_stat_value, kSta, kHero);
    SetCell(ksl, v_g_stat_value, kSta, kHero, At(ksl.global[v_g_starting_stamina].Get(), c.Int()));
  }
  ksl.global[v_g_character_class] = c;
  ksl.Call(ksl_Script_scr_load_attacks_set);
  for (int32_t i = 0; i < kClasses; ++i) {
    if (c != Value(i)) continue;
    ksl.global[v_g_character_name][kHero] = kCharacterClasses[i].name;
    ksl.global[v_g_impact_frame][kHero] = kCharacterClasses[i].impactFrame;
  }
  const Value held = At(ksl.global[v_g_inv_size].Get(), c.Int() + 2);
  if (held != Value(0)) {
    ksl.Call(ksl_Script_update_weapon);
  } else {
    ksl.Call(ksl_Script_inv_push_starting_weapon, true);
  }
  return Value();
}

KV_GLOBAL_SCRIPT(select_character) {
  ksl.self[v_select_character] = ksl.Method(ksl_Script_select_character, ksl.self.Object());
  return Value();
}
