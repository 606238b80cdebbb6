// get_challenge_tier_by_enemy(id): the challenge tier (1..3) of an enemy; false for an id
// outside the tiers (the heroes, "dummy", "chest").
#include "game/enemies/Roster.h"

KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);

KV_SCRIPT(get_challenge_tier_by_enemy) {
  const enemies::Combatant* combatant = enemies::FindCombatant(args[0]);
  if (combatant != nullptr && combatant->challengeTier) {
    const int32_t tier = *combatant->challengeTier;
    ksl.Call(f_show_debug_message, ksl::Value("this enemy is tier---") + ksl.Call(f_string, tier));
    return tier;
  }
  ksl.Call(f_show_debug_message, "Could not load enemy. Enemy name unlisted");
  return false;
}
