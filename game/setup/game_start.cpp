// game_start([new_game]): begins play after the menus. A new game is built at once (run state,
// town buildings at level 1, no money or keys, the starting weapon, a cleared journal, the town,
// character class 0); a continue hands the save file to a saver object, which reads it over the
// next frames and rebuilds the state. Both clear the controller's per-stat battle timers first.
#include "game/setup/ObjectIndices.h"
#include "game/setup/SetupValues.h"

KV_GLOBAL(game_start);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_chain);
KV_GLOBAL(dialog_auto);
KV_GLOBAL(g_highest_chapter);
KV_GLOBAL(g_building_level);
KV_GLOBAL(g_gold);
KV_GLOBAL(g_key_count);
KV_GLOBAL(current_bank_items);
KV_GLOBAL(g_journal_unlocked);
KV_GLOBAL(DIP_new_saving);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_current_save);
KV_VARIABLE(last_stat_buff);
KV_VARIABLE(stat_buff_time);
KV_VARIABLE(stat_icon_time);
KV_VARIABLE(chest_lock_time);
KV_VARIABLE(stat_dir);
KV_VARIABLE(die_picked_time);
KV_VARIABLE(load_filename);

KV_DECLARE_SCRIPT(define_globals);
KV_DECLARE_SCRIPT(apply_town_upgrades);
KV_DECLARE_SCRIPT(inv_push_starting_weapon);
KV_DECLARE_SCRIPT(return_to_town);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(instance_create_v);

namespace {

using namespace assets;
constexpr int32_t kBuildings = 5;
constexpr int32_t kJournalEntries = 29;
constexpr const char* kChallengeRunFile = "default/challengerun.hlm";

void ClearBattleTimers(ksl::Context& ksl) {
  ksl.With(kObjControl, [&] {
    for (int32_t side = 0; side <= 1; ++side) {
      for (int32_t stat = 0; stat <= 4; ++stat) {
        ksl.global[v_g_stat_value][stat].SetInner(side, 0);
        ksl.self[v_last_stat_buff][stat].SetInner(side, 0);
        ksl.self[v_stat_buff_time][stat].SetInner(side, 0);
        ksl.self[v_stat_icon_time][stat] = 0;
        ksl.self[v_chest_lock_time][stat] = 0;
        ksl.self[v_stat_dir][stat].SetInner(side, 1);
        ksl.self[v_die_picked_time][stat].SetInner(side, 0);
        if (stat < 4) ksl.global[v_g_chain][side].SetInner(stat, false);
      }
    }
  });
}

void NewGame(ksl::Context& ksl) {
  ksl.Call(ksl_Script_define_globals);
  for (int32_t building = 0; building < kBuildings; ++building) {
    ksl.global[v_g_building_level][building] = 1;
    ksl.Call(ksl_Script_apply_town_upgrades, building);
  }
  ksl.global[v_g_gold] = 0;
  ksl.global[v_g_key_count] = 0;
  ksl.global[v_current_bank_items] = -1;
  ksl.Call(ksl_Script_inv_push_starting_weapon, true);
  for (int32_t entry = 0; entry < kJournalEntries; ++entry) ksl.global[v_g_journal_unlocked][entry] = false;
  ksl.Call(ksl_Script_return_to_town);
  ksl.Call(ksl_Script_select_character, 0, ksl::Value());
}

void ContinueGame(ksl::Context& ksl) {
  const bool challenge = ksl.global[v_g_challenge_mode].Get().Truth();
  const int32_t saver = ksl.global[v_DIP_new_saving].Get().Truth() ? kObjSave : kObjSaveBak;
  const ksl::Value file = challenge ? ksl::Value(kChallengeRunFile) : ksl.global[v_g_current_save].Get();
  const ksl::Value mode = setup::Int64(challenge ? 1 : 0);
  const ksl::Value made = ksl.Call(ksl_Script_instance_create_v, 0, 0, saver, true, mode);
  // The saver reads the name in its Step, so setting it right after creation is in time.
  ksl.With(made, [&] { ksl.self[v_load_filename] = file; });
}

}  // namespace

KV_SCRIPT(game_start) {
  const bool newGame = args.Count() > 0 && args[0].Truth();
  ClearBattleTimers(ksl);
  ksl.global[v_dialog_auto] = false;
  ksl.global[v_g_highest_chapter] = 0;
  if (newGame) {
    NewGame(ksl);
  } else {
    ContinueGame(ksl);
  }
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(game_start) {
  ksl.self[v_game_start] = ksl.Method(ksl_Script_game_start, ksl.self.Object());
  return ksl::Value();
}
