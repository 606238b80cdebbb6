// obj_map, Key Release of keypad 0, 4, 5 and 6: development keys of the map, inert unless the
// debug switch is on and left out of release builds. Keypad 0 starts the boss fight against
// kohler with 50 coins in hand; 4, 5 and 6 choose the enemy of every later battle and show its
// banner for three seconds.
#include "game/items/ItemRecord.h"
#include "runtime/Files/Code/KSL.h"

#ifndef KV_DEVELOPMENT_KEYS
#define KV_DEVELOPMENT_KEYS 0
#endif

KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(boss_transition);
KV_GLOBAL(g_word_on_a_wall);
KV_GLOBAL(g_character_name);
KV_GLOBAL(test_current_enemy);
KV_VARIABLE(testing_text);
KV_VARIABLE(alarm);
KV_VARIABLE(room_speed);

KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(start_boss_battle);

namespace {

constexpr int32_t kBannerAlarm = 11;
constexpr int32_t kCoinsContainer = 1;

bool DebugKeys(ksl::Context& ksl) {
  return KV_DEVELOPMENT_KEYS && ksl.global[v_g_debug_enabled].Get().Truth();
}

void EnemyTest(ksl::Context& ksl, const char* enemy, const char* banner) {
  if (!DebugKeys(ksl)) return;
  ksl.global[v_test_current_enemy] = enemy;
  ksl.self[v_testing_text] = banner;
  ksl.self[v_alarm][kBannerAlarm] = ksl::BuiltInVariable(v_room_speed) * ksl::Value(3);
}

}  // namespace

KV_OBJECT_EVENT(obj_map, KeyRelease, 96) {
  if (!DebugKeys(ksl)) return;
  ksl.global[v_boss_transition] = true;
  ksl.global[v_g_word_on_a_wall] = "";
  ksl.global[v_g_character_name][1] = "kohler";
  ksl.Call(ksl_Script_inv_push, kCoinsContainer, items::kCoinsId, 50);
  ksl.Call(ksl_Script_start_boss_battle);
}

KV_OBJECT_EVENT(obj_map, KeyRelease, 100) { EnemyTest(ksl, "weasel", "Enemy Test: Weasel"); }
KV_OBJECT_EVENT(obj_map, KeyRelease, 101) { EnemyTest(ksl, "raccoon", "Enemy Test: Raccoon"); }
KV_OBJECT_EVENT(obj_map, KeyRelease, 102) { EnemyTest(ksl, "badger", "Enemy Test: Badger"); }
