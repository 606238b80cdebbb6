// get_buyback_index(): the slot of the offer container where the open shop's buy-back offers
// begin: the dungeon trader's on the map, else the current character's town shop's.
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(room);
KV_GLOBAL(g_dungeon_buyback_index);
KV_GLOBAL(g_buyback_index);
KV_GLOBAL(g_character_class);

namespace {
using namespace assets;
}  // namespace

KV_SCRIPT(get_buyback_index) {
  if (ksl::BuiltInVariable(v_room) == ksl::Value(kRoomMap)) return ksl.global[v_g_dungeon_buyback_index].Get();
  const ksl::Value k = ksl.global[v_g_character_class].Get();
  if (!k.IsNumber()) return ksl::Value();
  return ksl.global[v_g_buyback_index][k.Int()].Get();
}
