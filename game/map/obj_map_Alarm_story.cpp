// obj_map, Alarms 7 and 8: the story's fights on the map. After Kohler's dialogue his battle
// starts with his spoils in the opponent's container; after a won fight against fleet the quest's
// dialogue of that win plays (the second win also lets fleet take the quest's shard).
#include "game/map/MapAlarms.h"

KV_GLOBAL(g_word_on_a_wall);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(fleet_defeated);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(start_boss_battle);
KV_DECLARE_SCRIPT(dialog_create);

using ksl::Value;
using namespace map_alarms;

namespace {

constexpr int32_t kGold = 73, kPearl = 72;
constexpr int32_t kKohlerGold = 50;

// The first dialogue of the quest's fleet wins; -1 outside the quests that have them.
int32_t FleetDialogues(const Value& quest) {
  if (quest == Value(6)) return 36;
  if (quest == Value(7)) return 39;
  if (quest == Value(8)) return 42;
  return -1;
}

}  // namespace

KV_OBJECT_EVENT(obj_map, Alarm, 7) {
  ksl.global[v_g_word_on_a_wall] = "";
  ksl.global[v_g_character_name][1] = "kohler";
  if (ksl.global[v_g_challenge_mode].Get().Truth()) ksl.Call(ksl_Script_inv_push, kTradeSlot, kPearl);
  ksl.Call(ksl_Script_inv_push, kTradeSlot, kGold, kKohlerGold);
  ksl.Call(ksl_Script_start_boss_battle);
}

KV_OBJECT_EVENT(obj_map, Alarm, 8) {
  const int32_t base = FleetDialogues(ksl.global[v_g_current_quest].Get());
  if (base < 0) return;
  // The end of a fleet battle stores true, which counts as the first win.
  const double won = ksl.global[v_fleet_defeated].Get().Real();
  if (won != 1 && won != 2) return;
  const int32_t wins = int32_t(won);
  ksl.Call(ksl_Script_dialog_create, base + wins - 1);
  if (wins == 2) ksl.Call(f_event_user, 0);
}
