// scr_load_attacks_set(): loads the hero side's slots with the current class's attack set, as
// far as the class has unlocked attacks (at most seven); slot 0 is emptied, higher slots keep
// what they held.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_attack_number);
KV_GLOBAL(g_attack_unlocks);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_challenge_mode);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(scr_load_attacks_boilerplate);
KV_DECLARE_SCRIPT(set_attack_to_noone);

using ksl::Value;

namespace {

// Slot 1 first; the first class's slot 2 is decided when it is loaded.
constexpr int32_t kSlade[7] = {0, 57, 1, 15, 18, 12, 13};
constexpr int32_t kHamir[7] = {0, 55, 9, 4, 56, 16, 17};
constexpr int32_t kArtemis[7] = {0, 58, 36, 4, 37, 19, 20};
constexpr int32_t kFleet[7] = {0, -1, 9, 4, 37, 7, 5};
constexpr int32_t kFleetFirstChapterSlot2 = 3;
constexpr int32_t kFleetSlot2 = 35;

}  // namespace

KV_SCRIPT(scr_load_attacks_set) {
  ksl.global[v_g_attack_number][0] = 0;
  ksl.Call(ksl_Script_set_attack_to_noone, 0, 0);
  const Value c = ksl.global[v_g_character_class].Get();
  const int32_t* set = c == Value(2) ? kSlade : c == Value(1) ? kHamir : c == Value(3) ? kArtemis : kFleet;
  for (int32_t i = 0; Value(i) < ksl.global[v_g_attack_unlocks][c.Int()].Get(); ++i) {
    if (i > 6) break;  // the set has seven attacks; the loop would load nothing more
    int32_t attack = set[i];
    if (set == kFleet && i == 1) {
      const Value chapter = ksl.Call(ksl_Script_get_chapter);
      ksl.Call(f_show_debug_message, Value("get_chapter----") + ksl.Call(f_string, chapter));
      const bool story = !ksl.global[v_g_challenge_mode].Get().Truth();
      attack = chapter == Value(1) && story ? kFleetFirstChapterSlot2 : kFleetSlot2;
    }
    ksl.Call(ksl_Script_scr_load_attacks_boilerplate, 0, i + 1, attack);
  }
  return Value();
}
