// The terrain cells' shared reads.
#include "game/map/terrain/Terrain.h"

#include <cstdio>

KV_GLOBAL(g_current_zone);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_FUNCTION(place_meeting);
KV_FUNCTION(asset_get_index);

namespace map_terrain {

using map_tiles::kCell;

// The offsets are added straight to x and y, so callers pass whole cells as multiples of kCell.
bool MeetsAt(ksl::Context& ksl, int32_t dx, int32_t dy, int32_t object) {
  return ksl.Call(f_place_meeting, ksl.self[v_x].Get() + ksl::Value(dx), ksl.self[v_y].Get() + ksl::Value(dy), object)
      .Truth();
}

int32_t PresentSides(ksl::Context& ksl, int32_t object) {
  // Each side has its own bit, so neighbours above and right give 1 + 4 = 5, and a caller's
  // kAllSides & ~5 gives the missing sides, 10.
  return (MeetsAt(ksl, 0, -kCell, object) ? kUp : 0) | (MeetsAt(ksl, -kCell, 0, object) ? kLeft : 0) |
         (MeetsAt(ksl, kCell, 0, object) ? kRight : 0) | (MeetsAt(ksl, 0, kCell, object) ? kDown : 0);
}

const char* ZoneSuffix(ksl::Context& ksl) {
  constexpr const char* kSuffixes[6] = {"", "_oasis", "_lava", "_mineral", "_crypts", "_corrupted"};
  const ksl::Value zone = ksl.global[v_g_current_zone].Get();
  // Comparing instead of indexing keeps a zone outside 1-5 from reading past the table.
  for (int32_t z = 1; z < 6; ++z) {
    if (zone == ksl::Value(z)) return kSuffixes[z];
  }
  return kSuffixes[0];
}

ksl::Value ZoneSprite(ksl::Context& ksl, const char* prefix, const char* tail) {
  char name[96];  // looked up on every draw: no allocation for the name
  // The tail follows the zone: in zone 2, "spr_waterfall_side" with "_cropped" becomes
  // "spr_waterfall_side_lava_cropped". Names over 95 characters are cut.
  std::snprintf(name, sizeof name, "%s%s%s", prefix, ZoneSuffix(ksl), tail);
  return ksl.Call(f_asset_get_index, ksl::Value(name));
}

}  // namespace map_terrain
