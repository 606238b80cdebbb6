// return_to_town(): the hero comes home. A battle still open ends, the town state begins, the
// stamina is kept for the next run or reset, the run data is reset (not after the elevator), the
// story moves on where the run finished a quest, a checkpoint is saved when coming from the
// dungeon, and the town room is asked for. The quest steps come before the save, so that the
// checkpoint holds the advanced story.
#include <initializer_list>

#include "game/town/Town.h"

KV_GLOBAL(boss_slain);
KV_GLOBAL(elevator_used);
KV_GLOBAL(quest_completed);
KV_GLOBAL(fleet_defeated);
KV_GLOBAL(returning_from_dungeon);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_starting_stamina);
KV_GLOBAL(g_amsidian_used);
KV_GLOBAL(g_key_count);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_character_unlocked);
KV_GLOBAL(g_character_unlock_tip);
KV_VARIABLE(room);
KV_VARIABLE(alarm);
KV_VARIABLE(fade_time);
KV_VARIABLE(damage_time);
KV_VARIABLE(selected);
KV_VARIABLE(starting);
KV_VARIABLE(active);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(room_goto);
KV_FUNCTION(int64);

KV_DECLARE_SCRIPT(end_battle);
KV_DECLARE_SCRIPT(town_start);
KV_DECLARE_SCRIPT(init_data);
KV_DECLARE_SCRIPT(get_char_stats);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(save_game);

using ksl::Value;
using namespace town;

namespace {

constexpr int32_t kElevatorStamina = 3;
constexpr double kFleetDefeatedProgression = 20555;
constexpr double kLastQuestProgression = 30008;

Value HeroStamina(ksl::Context& ksl) { return At(ksl.global[v_g_stat_value].Get(), kStamina, 0); }
void SetHeroStamina(ksl::Context& ksl, const Value& stamina) {
  ksl.global[v_g_stat_value][kStamina].SetInner(0, stamina);
}
bool QuestIs(ksl::Context& ksl, std::initializer_list<int32_t> quests) {
  const Value quest = ksl.global[v_g_current_quest].Get();
  for (int32_t q : quests) {
    if (quest == Value(q)) return true;
  }
  return false;
}

// The run data a run by the dungeon (not the elevator) leaves behind is reset; the story steps on
// where the run finished a quest.
void EndRun(ksl::Context& ksl, const Value& hero) {
  ksl.Call(ksl_Script_init_data);
  ksl.global[v_g_key_count] = 0;
  ksl.Call(f_show_debug_message, "should get original value here++++++++++++");
  if (!ksl.global[v_g_challenge_mode].Get().Truth()) SetHeroStamina(ksl, ksl.Call(ksl_Script_get_char_stats, hero, kStamina));
  ksl.With(kObjWoundBtn, [&] {
    ksl.self[v_damage_time] = 0;
    ksl.self[v_selected] = false;
  });
  ksl.With(kObjInvBtn, [&] {
    ksl.self[v_starting] = false;
    ksl.self[v_active] = false;
  });
  bool story = false;
  if (ksl.global[v_quest_completed].Get().Truth()) {
    ksl.global[v_quest_completed] = false;
    story = QuestIs(ksl, {1, 2, 10});
  }
  if (ksl.global[v_fleet_defeated].Get().Truth()) {
    ksl.global[v_fleet_defeated] = false;
    if (ksl.global[v_g_quest_progression].Get() == Value(kFleetDefeatedProgression)) {
      ksl.Call(ksl_Script_select_character, 0, Value());
      ksl.global[v_g_current_quest] = ksl.Call(f_int64, 10);
      story = true;
    }
  }
  if (story) {
    ksl.With(kObjControl, [&] {
      const int32_t delay = 30 + (ksl.self[v_fade_time].Get() != Value(0) ? 60 : 0);
      ksl.self[v_alarm][5] = delay;
    });
  }
  if (ksl.global[v_g_quest_progression].Get() == Value(kLastQuestProgression)) {
    ksl.global[v_g_current_quest] = ksl.Call(f_int64, 12);
    ksl.global[v_g_quest_progression] += 1;
  }
  for (int32_t c = 1; c < kHeroes; ++c) {
    if (ksl.global[v_g_character_unlocked][c].Get().Truth() && !ksl.global[v_g_character_unlock_tip][c].Get().Truth()) {
      ksl.With(kObjTown, [&] { ksl.self[v_alarm][2] = 30; });
    }
  }
}

}  // namespace

KV_SCRIPT(return_to_town) {
  ksl.Call(ksl_Script_end_battle);
  ksl.Call(ksl_Script_town_start);
  const Value hero = ksl.global[v_g_character_class].Get();
  if (!ksl.global[v_boss_slain].Get().Truth()) {
    ksl.global[v_g_amsidian_used][hero.Int()] = false;
    ksl.global[v_g_starting_stamina][hero.Int()] = HeroStamina(ksl);
  }
  if (ksl.global[v_elevator_used].Get() != Value(0)) {
    ksl.Call(f_show_debug_message, "reset to at least 3 because of mineshaft+++++++++++++++");
    if (HeroStamina(ksl) < Value(kElevatorStamina)) SetHeroStamina(ksl, kElevatorStamina);
  } else {
    EndRun(ksl, hero);
  }
  const Value room = ksl::BuiltInVariable(v_room);
  const bool fromDungeon = room != Value(kRoomMenu);
  ksl.global[v_returning_from_dungeon] = fromDungeon;
  if (fromDungeon) ksl.Call(ksl_Script_save_game, true);
  if (room != Value(kRoomTown)) ksl.Call(f_room_goto, kRoomTown);
  return Value();
}
