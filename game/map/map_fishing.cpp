// Fishing at the spot of the hero's room, once the fishing button has started it: near the end
// the catch is shown over the hero figure, and at the end the spot yields either a fight against
// a spearman hidden in the room (his gold goes to the spoils) or an item offered for trade.
#include "game/items/ItemRecord.h"
#include "game/map/MapStep.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_map_trading);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(fishing);
KV_VARIABLE(fishing_speed);
KV_VARIABLE(fishing_max);
KV_VARIABLE(fishing_result);
KV_VARIABLE(fishing_xshift);
KV_VARIABLE(fishing_xscale);
KV_VARIABLE(parent_room);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(name);
KV_VARIABLE(visible);
KV_VARIABLE(cleared);
KV_VARIABLE(image_xscale);
KV_VARIABLE(depth);
KV_VARIABLE(speech_bubble_item);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_btn_autohover);
KV_VARIABLE(gp_dir_held_time);
KV_FUNCTION(string);
KV_FUNCTION(asset_get_index);

KV_DECLARE_SCRIPT(find_current_room);
KV_DECLARE_SCRIPT(occupy_cell);
KV_DECLARE_SCRIPT(activate_cell);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(get_gold_ammount_by_enemy);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(vfx_create);

using ksl::Value;
using map_tiles::FieldOf;

namespace map_screen {

namespace {

constexpr int32_t kSpot = 18, kHeroFigure = 33, kEnemy = 30;
using namespace assets;
constexpr int32_t kLoot = 1;
constexpr int32_t kFishItem = 14, kOtherItem = 108;
constexpr int32_t kCaughtText = 930;
constexpr int32_t kCaughtSound = 115;
constexpr int32_t kShownImage = 15;  // the image of the animation on which the catch shows

void FightTheSpearman(ksl::Context& ksl, const Value& spot) {
  const Value room = FieldOf(spot, v_parent_room).Get();
  const Value enemy = ksl.Call(ksl_Script_occupy_cell, kEnemy, FieldOf(room, v_xpos).Get(), FieldOf(room, v_ypos).Get(),
                               false, false, "spearman");
  // A room with no spot left for him keeps its catch: a fight there would meet no enemy.
  if (!map_tiles::Found(enemy)) return;
  FieldOf(enemy, v_visible) = false;
  ksl.Call(ksl_Script_activate_cell, room);
  ksl.Call(ksl_Script_inv_push, kLoot, items::kCoinsId, ksl.Call(ksl_Script_get_gold_ammount_by_enemy, FieldOf(enemy, v_name).Get()));
  ksl.Call(ksl_Script_tooltip_clear);
}

void OfferTheCatch(ksl::Context& ksl, const Value& result) {
  ksl.Call(ksl_Script_inv_init, kLoot);
  ksl.Call(ksl_Script_inv_push, kLoot, result == Value(0) ? kFishItem : kOtherItem);
  ksl.global[v_g_map_trading] = true;
  ksl.Call(ksl_Script_toggle_bottom_bar, true);
  ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kCaughtText), false, false, 100, 0, 33, 6);
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) return;
  ksl.With(kObjControl, [&] {
    const Value item = ksl.self[v_speech_bubble_item].Get();
    ksl.self[v_gp_current_btn] = item;
    ksl.self[v_gp_btn_autohover] = item;
    ksl.self[v_gp_dir_held_time] = -999;
  });
}

void Catch(ksl::Context& ksl) {
  const Value spot = ksl.Call(ksl_Script_find_current_room, kSpot);
  if (!map_tiles::Found(spot)) return;  // no spot under the hero: nothing to catch
  const Value result = FieldOf(spot, v_fishing_result).Get();
  if (result == Value(1)) {
    FightTheSpearman(ksl, spot);
  } else {
    OfferTheCatch(ksl, result);
  }
  FieldOf(spot, v_cleared) = true;
}

// The caught thing rises over the figure, mirrored as the figure faces.
void ShowTheCatch(ksl::Context& ksl) {
  ksl.Call(ksl_Script_sound_play, kCaughtSound);
  const Value hero = ksl.Call(ksl_Script_find_current_room, kHeroFigure);
  const Value spot = ksl.Call(ksl_Script_find_current_room, kSpot);
  if (!map_tiles::Found(hero) || !map_tiles::Found(spot)) return;
  const Value sprite = ksl.Call(f_asset_get_index, Value("spr_") + ksl.Call(f_string, FieldOf(spot, v_fishing_result).Get()) + Value("_caught"));
  const Value fx = ksl.Call(ksl_Script_vfx_create, Value(FieldOf(hero, v_x).Get().Real() + FieldOf(hero, v_fishing_xshift).Get().Real()),
                            FieldOf(hero, v_y).Get(), sprite, 6);
  if (!map_tiles::Found(fx)) return;
  FieldOf(fx, v_image_xscale) = FieldOf(hero, v_fishing_xscale).Get();
  FieldOf(fx, v_depth) = 30;
}

}  // namespace

void Fishing(ksl::Context& ksl) {
  auto& self = ksl.self;
  const Value before = self[v_fishing].Get();
  self[v_fishing] = Value(before.Real() + 1);
  if (before == self[v_fishing_max].Get()) {
    Catch(ksl);
    self[v_fishing] = false;
  }
  if (self[v_fishing].Get() == Value(kShownImage * self[v_fishing_speed].Get().Real() - 1)) ShowTheCatch(ksl);
}

}  // namespace map_screen
