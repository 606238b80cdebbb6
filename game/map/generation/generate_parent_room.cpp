// generate_parent_room(x, y, width = 5, height = 4): the room of cell (x, y) placed at once at the
// cell's default tile position.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_left_border);
KV_GLOBAL(g_top_border);

KV_DECLARE_SCRIPT(generate_room);

using ksl::Value;

KV_SCRIPT(generate_parent_room) {
  const Value x = args[0], y = args[1];
  const Value width = args[2].IsUndefined() ? Value(5) : args[2];
  const Value height = args[3].IsUndefined() ? Value(4) : args[3];
  const Value column = (x - ksl.global[v_g_left_border] + Value(1)) * Value(5) + Value(10);
  const Value row = (y - ksl.global[v_g_top_border] + Value(1)) * Value(4) + Value(10);
  ksl.Call(ksl_Script_generate_room, column, row, x, y, width, height);
  return Value();
}
