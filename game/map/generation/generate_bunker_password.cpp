// generate_bunker_password(): three distinct word numbers of the localised bunker words.
#include "game/map/generation/Floor.h"

KV_GLOBAL(g_bunker_words);
KV_GLOBAL(g_bunker_password);
KV_FUNCTION(array_length);
KV_FUNCTION(irandom);
KV_FUNCTION(ds_list_create);
KV_FUNCTION(ds_list_add);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_list_delete);
KV_FUNCTION(ds_list_destroy);

using ksl::Value;

KV_SCRIPT(generate_bunker_password) {
  const Value words = ksl.Call(f_ds_list_create);
  const int32_t count = ksl.Call(f_array_length, ksl.global[v_g_bunker_words].Get()).Int();
  // The pool holds indices 0 to count - 1, not the words themselves.
  for (int32_t i = 0; i < count; ++i) ksl.Call(f_ds_list_add, words, i);
  for (int32_t k = 0; k < 3; ++k) {
    // irandom includes its upper bound, so size - 1 is the last valid position in the shrinking
    // list.
    const Value i = ksl.Call(f_irandom, ksl.Call(f_ds_list_size, words) - Value(1));
    ksl.global[v_g_bunker_password][k] = ksl.Call(f_ds_list_find_value, words, i);
    // Taking the drawn entry out keeps the numbers distinct: with 0, 1, 2, 3, drawing position 1
    // twice gives 1, then 2.
    ksl.Call(f_ds_list_delete, words, i);
  }
  ksl.Call(f_ds_list_destroy, words);
  return Value();
}
