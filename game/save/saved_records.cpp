// The floor records a load leaves for the map screen, which rebuilds the floor from them: a door
// and a bridge by the grid positions of the two rooms they join, and one room cell.
#include <initializer_list>

#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(x1);
KV_VARIABLE(y1);
KV_VARIABLE(x2);
KV_VARIABLE(y2);
KV_VARIABLE(open);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(visited);
KV_VARIABLE(lit);
KV_VARIABLE(type);

namespace {
void Keep(ksl::Context& ksl, const ksl::Arguments& args, std::initializer_list<const ksl::Name*> members) {
  int32_t i = 0;
  for (const ksl::Name* member : members) ksl.self[*member] = args[i++];
}
}  // namespace

KV_SCRIPT(saved_door_record) {
  Keep(ksl, args, {&v_x1, &v_y1, &v_x2, &v_y2});
  return ksl::Value();
}
KV_SCRIPT(saved_bridge_record) {
  Keep(ksl, args, {&v_x1, &v_y1, &v_x2, &v_y2, &v_open});
  return ksl::Value();
}
KV_SCRIPT(saved_room_record) {
  Keep(ksl, args, {&v_x, &v_y, &v_visited, &v_lit, &v_type});
  return ksl::Value();
}
