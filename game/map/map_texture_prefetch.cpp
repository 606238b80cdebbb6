// The texture groups that the map screen and what follows it draw, prefetched once per map
// controller while its first floor is built (the screen shows the build anyway): video memory
// is flushed first, then the groups are loaded in the order they are first needed.
#include <iterator>

#include "game/map/MapStep.h"

KV_VARIABLE(textures_loaded);
KV_FUNCTION(draw_texture_flush);

KV_DECLARE_SCRIPT(texture_load);

namespace map_screen {

namespace {

// "_BG" stands for the current zone's background group.
constexpr const char* kGroups[] = {"dialog_portraits", "battle_fx", "UI_assets", "_BG", "map_chibis"};

}  // namespace

void PrefetchTextures(ksl::Context& ksl) {
  ksl.self[v_textures_loaded] = true;
  ksl.Call(f_draw_texture_flush);
  for (const char* group : kGroups) ksl.Call(ksl_Script_texture_load, group);
}

}  // namespace map_screen
