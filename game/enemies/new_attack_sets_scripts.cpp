// The attack table, the attack slots and the attack sets, reachable by name.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(scr_get_attack_loc_code);
KV_GLOBAL(get_attack_data);
KV_GLOBAL(scr_load_attacks_set);
KV_GLOBAL(set_enemy_attacks);
KV_GLOBAL(set_attack_to_noone);
KV_GLOBAL(scr_load_attacks_boilerplate);
KV_GLOBAL(get_enemy_number_of_attacks_in_set);
KV_GLOBAL(create_temp_die_spawn);
KV_GLOBAL(populate_abilities_by_chapter);

// These declarations let the methods below refer to scripts whose bodies are defined in other
// files, such as get_attack_data.cpp.
KV_DECLARE_SCRIPT(scr_get_attack_loc_code);
KV_DECLARE_SCRIPT(get_attack_data);
KV_DECLARE_SCRIPT(scr_load_attacks_set);
KV_DECLARE_SCRIPT(set_enemy_attacks);
KV_DECLARE_SCRIPT(set_attack_to_noone);
KV_DECLARE_SCRIPT(scr_load_attacks_boilerplate);
KV_DECLARE_SCRIPT(get_enemy_number_of_attacks_in_set);
KV_DECLARE_SCRIPT(create_temp_die_spawn);
KV_DECLARE_SCRIPT(populate_abilities_by_chapter);

// Stores one method for each script declared above, under the script's own name, bound to the
// object that is self while this runs. A further script needs all three parts: its KV_GLOBAL name,
// its KV_DECLARE_SCRIPT and an assignment here.
KV_GLOBAL_SCRIPT(new_attack_sets_scripts) {
  ksl.self[v_scr_get_attack_loc_code] = ksl.Method(ksl_Script_scr_get_attack_loc_code, ksl.self.Object());
  // The assignments only create and store methods and call none of the scripts, so their order
  // among themselves does not matter. Code that looks a script up by name depends on this having
  // run first.
  ksl.self[v_get_attack_data] = ksl.Method(ksl_Script_get_attack_data, ksl.self.Object());
  ksl.self[v_scr_load_attacks_set] = ksl.Method(ksl_Script_scr_load_attacks_set, ksl.self.Object());
  ksl.self[v_set_enemy_attacks] = ksl.Method(ksl_Script_set_enemy_attacks, ksl.self.Object());
  ksl.self[v_set_attack_to_noone] = ksl.Method(ksl_Script_set_attack_to_noone, ksl.self.Object());
  ksl.self[v_scr_load_attacks_boilerplate] = ksl.Method(ksl_Script_scr_load_attacks_boilerplate, ksl.self.Object());
  ksl.self[v_get_enemy_number_of_attacks_in_set] = ksl.Method(ksl_Script_get_enemy_number_of_attacks_in_set, ksl.self.Object());
  ksl.self[v_create_temp_die_spawn] = ksl.Method(ksl_Script_create_temp_die_spawn, ksl.self.Object());
  ksl.self[v_populate_abilities_by_chapter] = ksl.Method(ksl_Script_populate_abilities_by_chapter, ksl.self.Object());
  return ksl::Value();
}
