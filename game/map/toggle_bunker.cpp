// toggle_bunker(): the bunker's word lock opens over the hero: a bubble with the close and check
// buttons and three letter displays above the hero's spot, each with an arrow above and below to
// turn it. A cleared bunker (opened, or out of tries) shows nothing. Clearing the bubble removes
// the displays and arrows.
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(cleared);
KV_VARIABLE(type);
KV_VARIABLE(dir);
KV_VARIABLE(x);
KV_VARIABLE(y);

KV_DECLARE_SCRIPT(find_current_room);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(create_tooltip_btn);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(instance_create);

namespace {

constexpr int32_t kBunker = 10, kHeroSpot = 33;
using namespace assets;
constexpr int32_t kWords = 3;

using ksl::Value;
using map_tiles::FieldOf;

// A wheel of the column; its Create rests it on the first word.
void Display(ksl::Context& ksl, double x, double y, int32_t which) {
  FieldOf(ksl.Call(ksl_Script_instance_create, x, y, kObjBunkerDisplay), v_type) = which;
}

// An arrow turning the column's wheel up (its Create's direction) or down (-1).
void Arrow(ksl::Context& ksl, double x, double y, int32_t which, bool down) {
  const Value a = ksl.Call(ksl_Script_instance_create, x, y, kObjBunkerArrow);
  if (down) FieldOf(a, v_dir) = -1;
  FieldOf(a, v_type) = which;
}

}  // namespace

KV_SCRIPT(toggle_bunker) {
  const Value bunker = ksl.Call(ksl_Script_find_current_room, kBunker);
  if (map_tiles::Found(bunker) && FieldOf(bunker, v_cleared).Get().Truth()) return Value();
  ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, 904), false, 125);
  ksl.Call(ksl_Script_create_tooltip_btn, 124, 2);
  const Value spot = ksl.Call(ksl_Script_find_current_room, kHeroSpot);
  if (!map_tiles::Found(spot)) return Value();  // no hero spot: no place for the wheels
  const double x0 = FieldOf(spot, v_x).Get().Real() - 30, y0 = FieldOf(spot, v_y).Get().Real() - 95;
  for (int32_t i = 0; i < kWords; ++i) {
    const double x = x0 + 32 * i;
    Display(ksl, x, y0, i);
    Arrow(ksl, x + 9, y0 - 11, i, false);
    Arrow(ksl, x + 9, y0 + 41, i, true);
  }
  return Value();
}
