// activate_cell(room): runs what the map room the hero has just entered holds. The fog around
// the hero lifts, the map unpauses and forgets its hover, the handler of the cell's structure
// type runs (a cleared structure ends the activation there), the fights collect their backdrop,
// and a fight that was set up starts: through the shutters towards the battle room, or, for a
// corrupted digger in chapter 2, through the boss transit; either way the map snapshot is saved
// so that the floor is there again after the battle.
#include <iterator>

#include "game/map/MapEntry.h"
#include "game/map/generation/Floor.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/AssetIndices.h"

KV_GLOBAL(g_types);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(room_hover);
KV_GLOBAL(room_hover_saved_on);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(boss_transit_starting_in);
KV_VARIABLE(shutters_inc);
KV_VARIABLE(shutters_time);
KV_VARIABLE(shutters_speed);
KV_VARIABLE(shutters_room);

KV_DECLARE_SCRIPT(update_fog);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(bgm_bookmark_set);
KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(save_map_state_to_buffer);

using ksl::Value;
using namespace map_entry;
using map_tiles::IsOneOf;

namespace {

using namespace assets;

// Types 0-36; a type without an entry (-1, 17, 26, 33, or beyond) does nothing.
Flow Nothing(Entry&) { return Flow::kGoOn; }
constexpr Handler kHandlers[] = {
    Building, Building, Building, Building, Building, Building,  // 0-5 buildings
    ChallengeFight,                                               // 6
    RiverSource,                                                  // 7
    Nothing,                                                      // 8 bridge crossing
    Trade,                                                        // 9 trader
    Bunker,                                                       // 10
    Shortcut,                                                     // 11
    Trade, Trade,                                                 // 12, 13 traders
    Elevator,                                                     // 14
    Nothing,                                                      // 15 breakable
    Web,                                                          // 16
    Nothing,                                                      // 17
    FishingSpot,                                                  // 18
    Trade,                                                        // 19 clam
    Whirlpool,                                                    // 20
    Trade,                                                        // 21 trader
    Switch,                                                       // 22
    Volcano,                                                      // 23
    Trade, Trade,                                                 // 24 geologist, 25 loose item
    Nothing,                                                      // 26
    JournalPage,                                                  // 27
    Nothing,                                                      // 28 breakable
    ChallengeFight,                                               // 29 choice fight
    EnemyFight,                                                   // 30
    Nothing,                                                      // 31 hero start
    Stairs,                                                       // 32 stairs down
    Nothing,                                                      // 33 hero spot
    BossEncounter,                                                // 34
    Light,                                                        // 35
    DialogueStructure,                                            // 36
};

Handler HandlerOf(const Value& type) {
  const double t = type.Real();
  if (!(t >= 0 && t < double(std::size(kHandlers)))) return Nothing;
  const int32_t index = int32_t(t);
  return type == Value(index) ? kHandlers[index] : Nothing;  // whole numbers only, of any number kind
}

bool IsCorruptedDigger(const Value& name) {
  for (const char* digger : {"corrupted_water_digger", "corrupted_mineral_digger", "corrupted_lava_digger"}) {
    if (name == Value(digger)) return true;
  }
  return false;
}

void StartBattle(ksl::Context& ksl) {
  const Value name = ksl.global[v_g_character_name][1].Get();
  const bool transit = !ksl.global[v_g_challenge_mode].Get().Truth() && ksl.Call(ksl_Script_get_chapter) == Value(2) &&
                       IsCorruptedDigger(name);
  if (transit) {
    // The map controller runs the boss transit from here.
    ksl.self[v_boss_transit_starting_in] = 30;
    ksl.Call(ksl_Script_bgm_bookmark_set);
    ksl.Call(ksl_Script_bgm_stop);
  } else {
    ksl.With(floor_gen::kObjControl, [&] {
      ksl.Call(ksl_Script_bgm_bookmark_set);
      ksl.Call(ksl_Script_bgm_stop, 1);
      ksl.self[v_shutters_inc] = 1;
      ksl.self[v_shutters_time] = ksl.self[v_shutters_speed].Get();
      ksl.self[v_shutters_room] = kRoomBattle;
      ksl.Call(ksl_Script_sound_play, kSoundGather);
    });
  }
  ksl.Call(ksl_Script_save_map_state_to_buffer);
}

}  // namespace

KV_SCRIPT(activate_cell) {
  const Value& room = args[0];
  ksl.Call(ksl_Script_update_fog);
  ksl.global[v_g_paused] = false;
  ksl.global[v_room_hover] = -1;
  ksl.global[v_room_hover_saved_on] = -1;
  const ksl::TargetMember xpos(room.Int(), v_xpos.Id()), ypos(room.Int(), v_ypos.Id());
  const Value type = floor_gen::Cell(ksl, v_g_types, xpos.Get().Int(), ypos.Get().Int());
  Entry entry{ksl, room, type.Int()};
  if (HandlerOf(type)(entry) == Flow::kEnd) return Value();
  if (IsOneOf(type, {kEnemy, kChallengeFight, kChoiceFight})) CollectBackdrop(ksl, room);
  if (entry.battle) StartBattle(ksl);
  return Value();
}
