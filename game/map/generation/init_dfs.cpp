// init_dfs(): every room unreached, off the path and without a parent; the search queue empty.
#include "game/map/generation/RoomSearch.h"

KV_SCRIPT(init_dfs) {
  floor_gen::ResetSearch(ksl);
  return ksl::Value();
}
