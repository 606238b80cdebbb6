// die_update(nest, pos, value, side): replaces a die's entry in a nest list with its new
// contribution (the colour rule of die_add) and changes the stat by the difference.
#include "game/battle/BattleState.h"

KV_GLOBAL(g_stat);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_list_replace);

KV_DECLARE_SCRIPT(die_in_nest);
KV_DECLARE_SCRIPT(update_stat_value);

using ksl::Value;
using namespace battle;

KV_SCRIPT(die_update) {
  const Value nest = args[0];
  const Value pos = args[1];
  Value value = args[2];
  const Value side = args[3];
  const char* labels[4] = {"_nest--", "pos--", "v--", "p--"};
  for (int32_t i = 0; i < 4; ++i) ksl.Call(f_show_debug_message, Value(labels[i]) + ksl.Call(f_string, args[i]));
  if (nest == Value(-1)) return Value();
  if (value != Value(0) && !ksl.Call(ksl_Script_die_in_nest, nest, false).Truth()) {
    value = value == Value(1) ? 0 : 1;
  }
  const Value list = Cell(ksl, v_g_stat, Index(nest), Index(side));
  const Value old = ksl.Call(f_ds_list_find_value, list, pos);
  ksl.Call(f_ds_list_replace, list, pos, value);
  ksl.Call(ksl_Script_update_stat_value, nest, side, value - old);
  return Value();
}
