// obj_map, Alarm 0: the result of the trade whose confirm button (btn) the hero pressed: gold
// from the traders, the clam's pearl, a broken geode's find, or a better item for the one given.
// The result lies in the trade slot for the hero to take.
#include "game/items/ItemRecord.h"
#include "game/map/MapAlarms.h"
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_e_inv);
KV_VARIABLE(btn);
KV_VARIABLE(cleared);
KV_VARIABLE(open);
KV_VARIABLE(time);
KV_VARIABLE(max_time);
KV_VARIABLE(anim_speed);
KV_FUNCTION(random);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(increase_steam_stat);
KV_DECLARE_SCRIPT(generate_item_drop);
KV_DECLARE_SCRIPT(toggle_bottom_bar);

using ksl::Value;
using map_tiles::FieldOf;
using namespace map_alarms;

namespace {

constexpr int32_t kGold = 73, kPearl = 72;
constexpr int32_t kTraderGold = 20;
constexpr int32_t kExchangeDraws = 100;  // an item table with one droppable item of a rarity ends here

void Gold(ksl::Context& ksl, int32_t trader) {
  Reward(ksl, kGold, kTraderGold, 922, 8, trader);
  const Value s = AtTheHero(ksl, trader);
  if (map_tiles::Found(s)) FieldOf(s, v_cleared) = true;
  ksl.Call(ksl_Script_sound_play, 18);
}

void Pearl(ksl::Context& ksl) {
  Reward(ksl, kPearl, 0, 932, 100, kHeroSpot);
  const Value clam = AtTheHero(ksl, 19);
  if (map_tiles::Found(clam)) {
    FieldOf(clam, v_cleared) = true;
    FieldOf(clam, v_open) = false;
    FieldOf(clam, v_time) = 1;
    FieldOf(clam, v_max_time) = FieldOf(clam, v_anim_speed).Get().Real() * 6;
  }
  ksl.Call(ksl_Script_increase_steam_stat, "CLAM_ITEMS", true);
}

void Geode(ksl::Context& ksl) {
  const Value item = ksl.Call(f_random, 100).Real() > 70 ? DrawItem(ksl, 11, 0, 40, 55, 5) : DrawItem(ksl, 1, 0, 30, 50, 20);
  Reward(ksl, item, 0, 935, 100, 24);
  ksl.Call(ksl_Script_increase_steam_stat, "GEODES_BROKEN", true);
}

// An item of the next rarity (the best stays the best) that is not the one given.
void Exchange(ksl::Context& ksl) {
  const Value offer = items::At(ksl.global[v_g_e_inv].Get(), 0);
  const Value offered = items::At(offer, 0);
  Value rarity = items::At(offer, 16);
  if (rarity != Value(3)) rarity = Value(rarity.Real() + 1);
  Value item;
  for (int32_t draw = 0; draw < kExchangeDraws; ++draw) {
    item = ksl.Call(ksl_Script_generate_item_drop, 100, rarity);
    if (item != offered) break;
  }
  Reward(ksl, item, 0, 969, 100, kHeroSpot);
  ksl.Call(ksl_Script_toggle_bottom_bar, true);
}

}  // namespace

KV_OBJECT_EVENT(obj_map, Alarm, 0) {
  const Value btn = ksl.self[v_btn].Get();
  if (btn == Value(123)) {
    Gold(ksl, 9);
  } else if (btn == Value(148)) {
    Pearl(ksl);
  } else if (btn == Value(149)) {
    Gold(ksl, 21);
  } else if (btn == Value(150)) {
    Geode(ksl);
  } else if (btn == Value(135)) {
    Exchange(ksl);
  }
}
