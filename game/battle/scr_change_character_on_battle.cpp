// scr_change_character_on_battle(): on the battle controller, switches the hero to the next
// available class of the cycle in the middle of a battle, keeping the battle's stamina: the new
// class's base values, its passive icon, hamir's own dice, and no open tooltip. The search looks
// at each class once: when none is available the hero stays as it is.
#include "game/battle/BattleState.h"
#include "game/battle/CharacterClasses.h"

KV_GLOBAL(scr_change_character_on_battle);
KV_GLOBAL(characters_availability);
KV_VARIABLE(current_selected_char);
KV_VARIABLE(alignment);
KV_VARIABLE(index);
KV_VARIABLE(name);
KV_VARIABLE(desc);
KV_FUNCTION(show_debug_message);

KV_DECLARE_SCRIPT(scr_next_character);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(set_char_stats);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(spawn_hamir_die);
KV_DECLARE_SCRIPT(tooltip_clear);

using ksl::Value;
using namespace battle;

namespace {

bool Available(ksl::Context& ksl) {
  const Value c = ksl.self[v_current_selected_char];
  return At(ksl.global[v_characters_availability].Get(), c.Int()).Truth();
}

}  // namespace

KV_SCRIPT(scr_change_character_on_battle) {
  int32_t tries = 1;
  ksl.Call(ksl_Script_scr_next_character);
  while (!Available(ksl) && tries < kClasses) {
    ksl.Call(ksl_Script_scr_next_character);
    ++tries;
  }
  if (!Available(ksl)) {
    ksl.Call(f_show_debug_message, "no character is available to switch to");
    return Value();
  }
  const Value c = ksl.self[v_current_selected_char];
  ksl.Call(ksl_Script_select_character, c, false);
  ksl.Call(ksl_Script_set_char_stats);
  const int32_t k = c.Int();
  if (k >= 0 && k < kClasses) {
    const CharacterClass& now = kCharacterClasses[k];
    ksl.With(kObjStatusEffect, [&] {
      const Value icon = ksl.self[v_index];
      if (ksl.self[v_alignment].Get() != Value(kHero) || !(icon >= Value(kPassiveIconFirst)) ||
          !(icon <= Value(kPassiveIconLast))) {
        return;
      }
      ksl.self[v_index] = now.passiveIcon;
      ksl.self[v_name] = ksl.Call(ksl_Script_gtxt, now.passiveName);
      ksl.self[v_desc] = ksl.Call(ksl_Script_gtxt, now.passiveDesc);
    });
  }
  ksl.Call(ksl_Script_spawn_hamir_die);
  ksl.Call(ksl_Script_tooltip_clear);
  return Value();
}

KV_GLOBAL_SCRIPT(scr_change_character_on_battle) {
  ksl.self[v_scr_change_character_on_battle] = ksl.Method(ksl_Script_scr_change_character_on_battle, ksl.self.Object());
  return Value();
}
