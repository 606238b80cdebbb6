// scr_next_character(): on the battle controller, moves the class that the switch stands on one
// step along the cycle fleet, slade, hamir, artemis; any other value stays.
#include "game/battle/BattleState.h"
#include "game/battle/CharacterClasses.h"

KV_GLOBAL(scr_next_character);
KV_VARIABLE(current_selected_char);

KV_SCRIPT(scr_next_character) {
  const ksl::Value current = ksl.self[v_current_selected_char];
  for (int32_t i = 0; i < battle::kClasses; ++i) {
    if (current == ksl::Value(i)) {
      ksl.self[v_current_selected_char] = battle::kCharacterClasses[i].next;
      break;
    }
  }
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(scr_next_character) {
  ksl.self[v_scr_next_character] = ksl.Method(ksl_Script_scr_next_character, ksl.self.Object());
  return ksl::Value();
}
