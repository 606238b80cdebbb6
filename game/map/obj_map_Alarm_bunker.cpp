// obj_map, Alarms 1 and 2: the bunker's word lock was judged. Right, the bunker opens and its
// reward lies in the trade slot; wrong, one try goes, the bubble tells the tries left and offers
// the lock again, and with none left the bunker stays shut for good.
#include "game/map/MapAlarms.h"
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_map_trading);
KV_GLOBAL(g_paused);
KV_VARIABLE(cleared);
KV_VARIABLE(open);
KV_VARIABLE(attempts);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(award_achievement);

using ksl::Value;
using map_tiles::FieldOf;
using namespace map_alarms;

namespace {

constexpr int32_t kBunker = 10;
constexpr int32_t kPearl = 72;
constexpr int32_t kLockButton = 180;

}  // namespace

KV_OBJECT_EVENT(obj_map, Alarm, 1) {
  auto& g = ksl.global;
  const bool storyFloor = ksl.Call(ksl_Script_get_chapter).Real() >= 4 && g[v_g_dungeon_floor].Get() == Value(3) &&
                          !g[v_g_challenge_mode].Get().Truth();
  const Value reward = storyFloor ? Value(kPearl) : DrawItem(ksl, 11, 0, 0, 0, 100);
  Reward(ksl, reward, 0, 921, 100, kHeroSpot);
  g[v_g_map_trading] = true;
  g[v_g_paused] = false;
  ksl.Call(ksl_Script_toggle_bottom_bar, true);
  const Value bunker = AtTheHero(ksl, kBunker);
  if (map_tiles::Found(bunker)) {
    FieldOf(bunker, v_cleared) = true;
    FieldOf(bunker, v_open) = true;
  }
  ksl.Call(ksl_Script_sound_play, 127);
  ksl.Call(ksl_Script_award_achievement, "BUNKER");
}

KV_OBJECT_EVENT(obj_map, Alarm, 2) {
  const Value bunker = AtTheHero(ksl, kBunker);
  if (map_tiles::Found(bunker)) {
    const Value left = Value(FieldOf(bunker, v_attempts).Get().Real() - 1);
    FieldOf(bunker, v_attempts) = left;
    if (left == Value(0)) FieldOf(bunker, v_cleared) = true;
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, 960 + left.Int()), false, kLockButton);
  }
  ksl.Call(ksl_Script_sound_play, 177);
  ksl.global[v_g_paused] = false;
}
