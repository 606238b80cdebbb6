// check_connection(x1, y1, x2, y2, want_room = false): whether two neighbouring cells are to be
// joined. A fixed floor joins them only where its layout asks for the passage both ways; a
// random floor joins every pair, and with want_room answers the second cell's room record.
#include "game/map/generation/Rooms.h"

KV_GLOBAL(g_generation_from_file);
KV_GLOBAL(g_connection);

using ksl::Value;
using namespace floor_gen;

KV_SCRIPT(check_connection) {
  if (ksl.global[v_g_generation_from_file].Get().Truth()) {
    const int32_t a = args[0].Int() * 10 + args[1].Int(), b = args[2].Int() * 10 + args[3].Int();
    const Value passages = ksl.global[v_g_connection].Get();
    return At(passages, a, b).Truth() && At(passages, b, a).Truth();
  }
  if (args[4].Truth()) return RoomOf(ksl, args[2].Int(), args[3].Int());
  return true;
}
