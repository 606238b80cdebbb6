// on_map(): 1 in the two rooms that show the hero's map (the dungeon map and the town), else 0.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(room);

KV_SCRIPT(on_map) {
  const ksl::Value room = ksl::BuiltInVariable(v_room);
  return room == ksl::Value(3) || room == ksl::Value(2) ? 1 : 0;
}
