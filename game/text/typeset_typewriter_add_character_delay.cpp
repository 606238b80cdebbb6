// typeset_typewriter_add_character_delay(character, delay): the typewriter waits `delay`
// milliseconds after the character (a code or a string's first character) in every text whose
// model is made from now on.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(__typeset_character_delay);
KV_GLOBAL(__typeset_character_delay_map);
KV_FUNCTION(is_string);
KV_FUNCTION(ord);
KV_FUNCTION(ds_map_set);

KV_SCRIPT(typeset_typewriter_add_character_delay) {
  const ksl::Value character = ksl.Call(f_is_string, args[0]).Truth() ? ksl.Call(f_ord, args[0]) : args[0];
  ksl.global[v___typeset_character_delay] = true;
  ksl.Call(f_ds_map_set, ksl.global[v___typeset_character_delay_map].Get(), character, args[1]);
  return ksl::Value();
}
