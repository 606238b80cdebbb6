// texture_load(group): every texture page of a group is fetched ahead of its first draw; "_BG"
// names the background group of the zone the hero is in.
#include <iterator>

#include "game/town/TownScreen.h"

KV_GLOBAL(g_current_zone);
KV_FUNCTION(texturegroup_get_textures);
KV_FUNCTION(texture_prefetch);

KV_DECLARE_SCRIPT(trace);

using ksl::Value;
using namespace town;

namespace {
constexpr const char* kZoneGroups[] = {"bg_caves", "bg_oasis", "bg_lava", "bg_mineral", "bg_crypts", "bg_corruption"};
}  // namespace

KV_SCRIPT(texture_load) {
  Value group = args[0];
  if (group == Value("_BG")) {
    const Value zone = ksl.global[v_g_current_zone].Get();
    const int32_t z = zone.IsUndefined() ? -1 : zone.Int();
    if (z >= 0 && z < int32_t(std::size(kZoneGroups)) && zone == Value(z)) group = kZoneGroups[z];
  }
  ksl.Call(ksl_Script_trace, "! TEXTURE PREFETCH:", group);
  const Value pages = ksl.Call(f_texturegroup_get_textures, group);
  const int32_t n = LengthOf(ksl, pages);
  for (int32_t i = 0; i < n; ++i) {
    ksl.Call(f_texture_prefetch, At(pages, i));
    ksl.Call(ksl_Script_trace, "! page:", i);
  }
  ksl.Call(ksl_Script_trace, "! ----");
  return Value();
}
